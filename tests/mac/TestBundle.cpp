// The module of the image tests' bundle: it only has to be loaded for the bundle to be known
// by its identifier.
extern "C" int MacTestBundleVersion()
{
  return 1;
}
