// The module of the test bundle: something to load, so that its bundle can be found.
extern "C" int MacTestBundleAnswer()
{
  return 42;
}
