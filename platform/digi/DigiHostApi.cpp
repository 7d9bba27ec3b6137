// The library's entry routines: every call but rendering runs inside the group's
// critical section, and every exception becomes an error code.
#include "DigiHostApi.h"

#include "CEffectProcess.h"
#include "CProcessGroup.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace
{
// DigiCreateInstance refuses each bit outside this mask, so a new flag has to be added here before
// a host can pass it.
constexpr int32_t kKnownInstanceFlags = DIGI_INSTANCE_TOKEN_CHANNEL;

// Keeps DigiLoad and DigiUnload from running at the same time. The other calls do not take it;
// they just read loadedGroup.
std::mutex loadMutex;
// Owns the group from a successful DigiLoad until DigiUnload takes it back into a unique_ptr. The
// release store in DigiLoad pairs with the acquire loads elsewhere, so a thread that sees the
// pointer also sees the group fully initialised.
std::atomic<CEffectGroup*> loadedGroup{nullptr};

// Cuts the text to fit and always terminates it: with a capacity of 128 at most 127 bytes are
// copied. Capacity must be at least 1, because capacity - 1 would wrap round to a huge length for
// 0.
void CopyText(char* destination, size_t capacity, const char* source)
{
  const size_t length = std::min(std::strlen(source), capacity - 1);
  std::memcpy(destination, source, length);
  destination[length] = '\0';
}

// Stops exceptions at the C boundary, where they must not leave an extern "C" call. The bad_alloc
// handler comes first so that running out of memory keeps its own code instead of falling into the
// general one.
template <class Body>
int32_t Guarded(Body body)
{
  try
  {
    return body();
  }
  catch (const std::bad_alloc&)
  {
    return DIGI_ERR_OUT_OF_MEMORY;
  }
  catch (...)
  {
    return DIGI_ERR_UNEXPECTED;
  }
}

// Runs body(group) inside the group's critical section.
template <class Body>
int32_t InGroup(Body body)
{
  CEffectGroup* group = loadedGroup.load(std::memory_order_acquire);
  if (!group) return DIGI_ERR_NOT_LOADED;
  // The lock is taken inside the guarded body, so an exception from the body unwinds it and leaves
  // the critical section before the error code is returned.
  return Guarded([&] {
    CriticalSectionLock lock(*group->GetCriticalSection());
    return body(*group);
  });
}

// Runs body(group, process) for a live instance, inside the critical section.
template <class Body>
int32_t InInstance(int32_t instance, Body body)
{
  // The lookup happens under the same lock as the body. DigiFreeInstance takes that lock too, so
  // it cannot remove the process between Find and the end of the body.
  return InGroup([&](CEffectGroup& group) -> int32_t {
    CEffectProcess* process = group.GetRegistry().Find(instance);
    if (!process) return DIGI_ERR_NO_PROCESS;
    return body(group, *process);
  });
}

// Runs body(process, control) for a control of a live instance.
template <class Body>
int32_t WithControl(int32_t instance, int32_t controlIndex, Body body)
{
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) -> int32_t {
    // Reached only after the instance was found, so a call with both a dead instance and a bad
    // control number reports DIGI_ERR_NO_PROCESS.
    CPluginControl* control = process.GetControl(controlIndex);
    if (!control) return DIGI_ERR_BAD_CONTROL;
    return body(process, *control);
  });
}

// A chunk record in the library's own aligned storage.
class ChunkRecord
{
public:
  // Rounds the byte length up to whole 32-bit words: 57 bytes need (57 + 3) / 4 = 15 words, 56
  // bytes need 14. The sum is done in size_t so a length near INT32_MAX does not overflow. The
  // words start at zero, so bytes the process leaves unwritten have a fixed value.
  explicit ChunkRecord(int32_t length) : words((static_cast<size_t>(length) + 3) / 4, 0), length(length) {}
  // Copies the host's bytes, so the host's buffer needs no particular alignment and the process
  // works on a record of the library's own. The length must not be negative and that many bytes
  // must be readable.
  ChunkRecord(const void* bytes, int32_t length) : ChunkRecord(length)
  {
    std::memcpy(words.data(), bytes, static_cast<size_t>(length));
  }

  // Points into the vector, so it is valid as long as this object lives. Callers make sure the
  // record holds at least a whole header before they touch its fields.
  SFicPlugInChunk* Get() { return reinterpret_cast<SFicPlugInChunk*>(words.data()); }
  int32_t Length() const { return length; }
  // The record's own size field lies within what the host handed over.
  bool SizeIsSound() { return Get()->size >= kChunkHeaderSize && Get()->size <= length; }

private:
  // Words rather than bytes, so that the storage is aligned for the record's 32-bit fields.
  std::vector<int32_t> words;
  int32_t length;
};

int32_t ChannelsOfType(const CEffectType& type, bool inputs)
{
  return ChannelsOfStemFormat(inputs ? type.GetInputStemFormat() : type.GetOutputStemFormat());
}

// A host record the library may hand to the process: a whole header, a size field within
// the bytes given, and this plug-in's maker and product.
int32_t CheckHostRecord(const CEffectGroup& group, const CEffectType& type, ChunkRecord& record)
{
  // Reading the header stays in bounds because WithHostRecord has already refused anything shorter
  // than kChunkHeaderSize. The size field may be below the given length: 60 within 80 bytes
  // passes, 100 within 80 does not.
  if (!record.SizeIsSound()) return DIGI_ERR_WRONG_CHUNK;
  if (record.Get()->manufacturerId != group.GetManufacturerID()) return DIGI_ERR_WRONG_CHUNK;
  if (record.Get()->productId != type.GetPlugInID()) return DIGI_ERR_WRONG_CHUNK;
  return DIGI_OK;
}

// Runs body(process, record) for a host record that passed CheckHostRecord.
template <class Body>
int32_t WithHostRecord(int32_t instance, const void* bytes, int32_t length, Body body)
{
  // Tested before the copy, as a negative length would turn into a huge size_t in memcpy. It also
  // comes before the instance lookup, so a null buffer gives DIGI_ERR_WRONG_CHUNK even for an
  // unknown instance.
  if (!bytes || length < kChunkHeaderSize) return DIGI_ERR_WRONG_CHUNK;
  return InInstance(instance, [&](CEffectGroup& group, CEffectProcess& process) -> int32_t {
    ChunkRecord record(bytes, length);
    // Dereferences the type without a test, relying on the registry to know a type for each
    // instance it finds.
    const int32_t checked = CheckHostRecord(group, *group.GetRegistry().FindType(instance), record);
    if (checked != DIGI_OK) return checked;
    return body(process, record);
  });
}

// Both limits are included: 32767 fits and 32768 does not. Without this test the cast to 16 bits
// would turn 32768 into -32768.
bool FitsQuickDraw(int32_t coordinate)
{
  return coordinate >= INT16_MIN && coordinate <= INT16_MAX;
}

// The host's rectangle as the library's; false when a coordinate does not fit.
bool ToQuickDrawRect(const DigiRect& host, Rect* rect)
{
  // All four coordinates are tested before the first is stored, so the rectangle is left untouched
  // when the answer is false.
  if (!FitsQuickDraw(host.top) || !FitsQuickDraw(host.left) || !FitsQuickDraw(host.bottom) ||
      !FitsQuickDraw(host.right))
    return false;
  rect->top = static_cast<int16_t>(host.top);
  rect->left = static_cast<int16_t>(host.left);
  rect->bottom = static_cast<int16_t>(host.bottom);
  rect->right = static_cast<int16_t>(host.right);
  return true;
}

// Checks the whole request before it changes the renderer, so a refused block leaves the channel
// counts of the previous one in place. It runs without the critical section, and the renderer
// comes from its own registry lookup, FindRenderer.
int32_t RenderChecked(CEffectGroup& group, int32_t instance, float** inputs, float** outputs, int32_t frames,
                      int32_t connectedInputs, int32_t connectedOutputs)
{
  CEffectProcessRTAS* renderer = group.GetRegistry().FindRenderer(instance);
  if (!renderer) return DIGI_ERR_NO_PROCESS;
  // Zero frames are allowed and still reach RenderAudio; the largest block itself is allowed too.
  if (frames < 0 || frames > renderer->GetMaximumRTASQuantum()) return DIGI_ERR_BAD_ARGUMENT;
  if (connectedInputs < 0 || connectedInputs > renderer->GetTypeInputCount()) return DIGI_ERR_BAD_ARGUMENT;
  if (connectedOutputs < 0 || connectedOutputs > renderer->GetTypeOutputCount()) return DIGI_ERR_BAD_ARGUMENT;
  // A null array is accepted when its count is 0, so a host that connects no inputs may pass null
  // for them.
  if ((connectedInputs > 0 && !inputs) || (connectedOutputs > 0 && !outputs)) return DIGI_ERR_BAD_ARGUMENT;
  // Looks only at the connected channels; entries beyond the count are not read here and may hold
  // anything.
  for (int32_t i = 0; i < connectedInputs; ++i)
  {
    if (!inputs[i]) return DIGI_ERR_BAD_ARGUMENT;
  }
  for (int32_t i = 0; i < connectedOutputs; ++i)
  {
    if (!outputs[i]) return DIGI_ERR_BAD_ARGUMENT;
  }
  // Must come before RenderAudio, which is passed no channel counts. They are set for each block
  // because the host may connect fewer channels than the type has, and a different number from one
  // call to the next.
  renderer->SetCurrentChannelCounts(connectedInputs, connectedOutputs);
  renderer->RenderAudio(inputs, outputs, frames);
  return DIGI_OK;
}
}  // namespace

extern "C" {

// Needs neither the group nor a lock, so it also works before DigiLoad and after DigiUnload. The
// texts are string literals: they stay valid and the caller must not free them.
DIGI_API const char* DigiErrorText(int32_t code)
{
  switch (code)
  {
  case DIGI_OK: return "no error";
  case DIGI_ERR_UNEXPECTED: return "unexpected failure inside the plug-in or the library";
  case DIGI_ERR_OUT_OF_MEMORY: return "out of memory";
  case DIGI_ERR_NOT_LOADED: return "the plug-in library is not loaded";
  case DIGI_ERR_LOAD_FAILED: return "the plug-in could not be loaded";
  case DIGI_ERR_ALREADY_LOADED: return "the plug-in library is already loaded";
  case DIGI_ERR_BAD_ARGUMENT: return "bad argument";
  case DIGI_ERR_BUFFER_TOO_SMALL: return "buffer too small";
  case DIGI_ERR_TOO_MANY_INSTANCES: return "too many instances";
  case DIGI_ERR_BAD_EFFECT_TYPE: return "no such effect type";
  case DIGI_ERR_BAD_INDEX: return "index out of range";
  case DIGI_ERR_NO_PORT: return "no window port given";
  case DIGI_ERR_INSTANCE_INIT: return "the instance could not be initialised";
  case DIGI_ERR_BAD_CONTROL: return "no such control";
  case DIGI_ERR_NO_PROCESS: return "no such instance";
  case DIGI_ERR_WRONG_CHUNK: return "not this plug-in's chunk";
  default: return "unknown error";
  }
}

// Host main thread.
DIGI_API int32_t DigiLoad(void)
{
  std::lock_guard<std::mutex> lock(loadMutex);
  // Tested while loadMutex is held, so two overlapping loads cannot both create a group.
  if (loadedGroup.load(std::memory_order_acquire)) return DIGI_ERR_ALREADY_LOADED;
  // Has its own handlers instead of using Guarded, because any failure other than lack of memory
  // is reported here as DIGI_ERR_LOAD_FAILED.
  try
  {
    // The unique_ptr deletes the group on each early return and on an exception, until release()
    // below gives it up.
    std::unique_ptr<CProcessGroup> group(CProcessGroup::CreateProcessGroup());
    // The cast yields null both when no group was made and when the group is not a CEffectGroup,
    // so one test covers the two cases.
    auto* effectGroup = dynamic_cast<CEffectGroup*>(group.get());
    if (!effectGroup) return DIGI_ERR_LOAD_FAILED;
    group->Initialize();
    // InGroup and DigiUnload dereference the critical section without a test, so a group that has
    // none after Initialize must not be published.
    if (!group->GetCriticalSection()) return DIGI_ERR_LOAD_FAILED;
    // Ownership passes to loadedGroup here. Nothing between this line and the store can throw, so
    // the group cannot leak.
    group.release();
    loadedGroup.store(effectGroup, std::memory_order_release);
    return DIGI_OK;
  }
  catch (const std::bad_alloc&)
  {
    return DIGI_ERR_OUT_OF_MEMORY;
  }
  catch (...)
  {
    return DIGI_ERR_LOAD_FAILED;
  }
}

// Host main thread.
DIGI_API int32_t DigiUnload(void)
{
  std::lock_guard<std::mutex> lock(loadMutex);
  // Clears the pointer before the tear-down begins, so a second DigiUnload finds null and returns
  // DIGI_ERR_NOT_LOADED.
  std::unique_ptr<CEffectGroup> group(loadedGroup.exchange(nullptr, std::memory_order_acq_rel));
  if (!group) return DIGI_ERR_NOT_LOADED;
  // Declared after group and therefore destroyed before it: the critical section is left before
  // the group it came from is deleted. Swapping the two declarations would break that.
  CriticalSectionLock inside(*group->GetCriticalSection());
  group->GetRegistry().RemoveAll();
  return DIGI_OK;
}

// Host main thread.
DIGI_API int32_t DigiDescribe(DigiPlugInInfo* info)
{
  if (!info) return DIGI_ERR_BAD_ARGUMENT;
  return InGroup([&](CEffectGroup& group) {
    // Filled locally and copied out as the last step, so an exception on the way leaves the host's
    // record untouched. The empty braces also zero the text fields beyond their terminators.
    DigiPlugInInfo described{};
    CopyText(described.makerName, sizeof described.makerName, group.GetManufacturerName());
    described.makerId = group.GetManufacturerID();
    CopyText(described.plugInName, sizeof described.plugInName, group.GetPlugInName());
    described.version = group.GetPlugInVersion();
    described.effectTypeCount = group.GetNumEffectTypes();
    *info = described;
    return DIGI_OK;
  });
}

// Host main thread.
DIGI_API int32_t DigiGetEffectType(int32_t typeIndex, DigiEffectTypeInfo* info)
{
  if (!info) return DIGI_ERR_BAD_ARGUMENT;
  return InGroup([&](CEffectGroup& group) {
    // The index is not tested here; a null answer from the group means there is no such type.
    const CEffectType* type = group.GetEffectType(typeIndex);
    if (!type) return DIGI_ERR_BAD_EFFECT_TYPE;
    DigiEffectTypeInfo described{};
    CopyText(described.name, sizeof described.name, type->GetTypeName());
    described.typeId = type->GetTypeID();
    described.plugInId = type->GetPlugInID();
    described.category = type->GetCategory();
    described.inputStemFormat = type->GetInputStemFormat();
    described.outputStemFormat = type->GetOutputStemFormat();
    described.sideChainStemFormat = type->GetSideChainStemFormat();
    described.sampleRateSupport = type->GetSampleRateSupport();
    described.inputChannels = ChannelsOfType(*type, true);
    described.outputChannels = ChannelsOfType(*type, false);
    *info = described;
    return DIGI_OK;
  });
}

// Host main thread.
DIGI_API int32_t DigiCreateInstance(int32_t typeIndex, int32_t sampleRate, int32_t maxBlockSize, int32_t flags,
                                    int32_t* instance)
{
  // Unknown flag bits are refused, not ignored: with the one known flag of value 1, flags of 3
  // leave 2 after masking and fail, while 0 and 1 pass.
  if (!instance || (flags & ~kKnownInstanceFlags) != 0) return DIGI_ERR_BAD_ARGUMENT;
  return InGroup([&](CEffectGroup& group) {
    // Type index, rate and block size go on as given; CreateInstance judges them, and its result
    // code is returned unchanged.
    return group.CreateInstance(typeIndex, sampleRate, maxBlockSize, (flags & DIGI_INSTANCE_TOKEN_CHANNEL) != 0,
                                instance);
  });
}

// Host main thread.
DIGI_API int32_t DigiFreeInstance(int32_t instance)
{
  // The critical section holds off the other calls but not DigiRender, which does not enter it, so
  // the host must have stopped rendering this instance first.
  return InGroup([&](CEffectGroup& group) { return group.FreeInstance(instance); });
}

// Host main thread.
DIGI_API int32_t DigiGetMaxBlockSize(int32_t instance, int32_t* frames)
{
  if (!frames) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    *frames = static_cast<int32_t>(process.GetMaximumRTASQuantum());
    return DIGI_OK;
  });
}

// Audio thread; no library lock.
DIGI_API int32_t DigiRender(int32_t instance, float** inputs, float** outputs, int32_t frames, int32_t connectedInputs,
                            int32_t connectedOutputs)
{
  // Calls Guarded directly instead of InGroup, so the audio thread does not wait for a critical
  // section that another thread holds, yet exceptions still become error codes.
  CEffectGroup* group = loadedGroup.load(std::memory_order_acquire);
  if (!group) return DIGI_ERR_NOT_LOADED;
  return Guarded(
      [&] { return RenderChecked(*group, instance, inputs, outputs, frames, connectedInputs, connectedOutputs); });
}

// Host threads.
DIGI_API int32_t DigiGetControlCount(int32_t instance, int32_t* count)
{
  if (!count) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    *count = static_cast<int32_t>(process.GetNumControls());
    return DIGI_OK;
  });
}

DIGI_API int32_t DigiGetControlInfo(int32_t instance, int32_t controlIndex, DigiControlInfo* info)
{
  if (!info) return DIGI_ERR_BAD_ARGUMENT;
  return WithControl(instance, controlIndex, [&](CEffectProcess& process, CPluginControl& control) {
    DigiControlInfo described{};
    CopyText(described.name, sizeof described.name, control.GetName());
    described.id = control.GetID();
    described.kind = control.GetKind();
    described.minimum = control.GetMinimum();
    described.maximum = control.GetMaximum();
    described.step = control.GetStep();
    described.listCount = control.GetNumListTexts();
    long defaultValue = 0;
    short automatable = 0;
    // The second query runs only if the first succeeded, and a failure of either returns before
    // the copy to info. Both write through long and short pointers, hence the locals and the later
    // conversion.
    int32_t result = process.GetControlDefaultValue(controlIndex, &defaultValue);
    if (result == DIGI_OK) result = process.IsControlAutomatable(controlIndex, &automatable);
    if (result != DIGI_OK) return result;
    described.defaultValue = static_cast<int32_t>(defaultValue);
    described.automatable = automatable;
    described.touchCount = control.GetTouchCount();
    *info = described;
    return DIGI_OK;
  });
}

DIGI_API int32_t DigiGetControlListText(int32_t instance, int32_t controlIndex, int32_t index, char* text,
                                        int32_t capacity)
{
  if (!text || capacity < 1) return DIGI_ERR_BAD_ARGUMENT;
  return WithControl(instance, controlIndex, [&](CEffectProcess&, CPluginControl& control) {
    const char* listText = control.GetListText(index);
    if (!listText) return DIGI_ERR_BAD_INDEX;
    // Refuses a text that does not fit instead of cutting it: 10 bytes of text need a capacity of
    // 11, for the terminator. CopyText below therefore copies the whole text.
    if (std::strlen(listText) >= static_cast<size_t>(capacity)) return DIGI_ERR_BUFFER_TOO_SMALL;
    CopyText(text, static_cast<size_t>(capacity), listText);
    return DIGI_OK;
  });
}

DIGI_API int32_t DigiGetControlDisplay(int32_t instance, int32_t controlIndex, int32_t value,
                                       DigiControlDisplay* display)
{
  if (!display) return DIGI_ERR_BAD_ARGUMENT;
  return WithControl(instance, controlIndex, [&](CEffectProcess& process, CPluginControl&) {
    std::string text;
    std::string unit;
    if (!process.GetControlDisplay(controlIndex, value, text, unit)) return DIGI_ERR_BAD_INDEX;
    // Unlike list texts, a text or unit too long for its field is shortened without an error.
    CopyText(display->text, sizeof display->text, text.c_str());
    CopyText(display->unit, sizeof display->unit, unit.c_str());
    return DIGI_OK;
  });
}

DIGI_API int32_t DigiSetControlValue(int32_t instance, int32_t controlIndex, int32_t value)
{
  // Uses InInstance, not WithControl: the control number is left to the process, and its result
  // code is the answer. DigiGetControlValue, DigiTouchControl and DigiReleaseControl work the same
  // way.
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    return process.HostSetControlValue(controlIndex, value);
  });
}

DIGI_API int32_t DigiGetControlValue(int32_t instance, int32_t controlIndex, int32_t* value)
{
  if (!value) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    long current = 0;
    const int32_t result = process.GetControlValue(controlIndex, &current);
    if (result == DIGI_OK) *value = static_cast<int32_t>(current);
    return result;
  });
}

DIGI_API int32_t DigiControlValueFromNumber(int32_t instance, int32_t controlIndex, double number, int32_t* value)
{
  if (!value) return DIGI_ERR_BAD_ARGUMENT;
  // Converts only. The result goes back to the host, which has to pass it to DigiSetControlValue
  // for it to take effect.
  return WithControl(instance, controlIndex, [&](CEffectProcess&, CPluginControl& control) {
    *value = control.ControlFromNumber(number);
    return DIGI_OK;
  });
}

DIGI_API int32_t DigiNumberFromControlValue(int32_t instance, int32_t controlIndex, int32_t value, double* number)
{
  if (!number) return DIGI_ERR_BAD_ARGUMENT;
  return WithControl(instance, controlIndex, [&](CEffectProcess&, CPluginControl& control) {
    *number = control.NumberFromControl(value);
    return DIGI_OK;
  });
}

DIGI_API int32_t DigiTouchControl(int32_t instance, int32_t controlIndex)
{
  return InInstance(instance,
                    [&](CEffectGroup&, CEffectProcess& process) { return process.TouchControl(controlIndex); });
}

DIGI_API int32_t DigiReleaseControl(int32_t instance, int32_t controlIndex)
{
  return InInstance(instance,
                    [&](CEffectGroup&, CEffectProcess& process) { return process.ReleaseControl(controlIndex); });
}

// Host main thread.
DIGI_API int32_t DigiGetNumChunks(int32_t instance, int32_t* count)
{
  if (!count) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    long chunks = 0;
    const int32_t result = process.GetNumChunks(&chunks);
    if (result == DIGI_OK) *count = static_cast<int32_t>(chunks);
    return result;
  });
}

DIGI_API int32_t DigiGetIndexedChunkId(int32_t instance, int32_t index, int32_t* chunkId)
{
  if (!chunkId) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    unsigned long id = 0;
    const int32_t result = process.GetIndexedChunkID(index, &id);
    // Keeps the low 32 bits, and an identifier with the top bit set reaches the host as a negative
    // number: 0xF0000001 becomes -268435455. The calls that take a chunkId turn it back through
    // uint32_t.
    if (result == DIGI_OK) *chunkId = static_cast<int32_t>(id);
    return result;
  });
}

DIGI_API int32_t DigiGetChunkSize(int32_t instance, int32_t chunkId, int32_t* size)
{
  if (!size) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    long chunkSize = 0;
    // The step through uint32_t prevents sign extension where long has 64 bits: -268435455 becomes
    // 0xF0000001 again, not 0xFFFFFFFFF0000001.
    const int32_t result = process.GetChunkSize(static_cast<uint32_t>(chunkId), &chunkSize);
    if (result == DIGI_OK) *size = static_cast<int32_t>(chunkSize);
    return result;
  });
}

DIGI_API int32_t DigiGetChunk(int32_t instance, int32_t chunkId, void* bytes, int32_t capacity, int32_t* written)
{
  if (!bytes || !written || capacity < 0) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup& group, CEffectProcess& process) -> int32_t {
    const unsigned long id = static_cast<uint32_t>(chunkId);
    long size = 0;
    int32_t result = process.GetChunkSize(id, &size);
    if (result != DIGI_OK) return result;
    // A size below the header would let the field writes below run past the record, and one above
    // INT32_MAX would not survive the cast. The size comes from the process, so the host is not
    // blamed with a bad-argument code.
    if (size < kChunkHeaderSize || size > INT32_MAX) return DIGI_ERR_UNEXPECTED;
    ChunkRecord record(static_cast<int32_t>(size));
    const CEffectType& type = *group.GetRegistry().FindType(instance);
    SFicPlugInChunk* chunk = record.Get();
    // The header is filled in before the process writes its part. Maker and product are the fields
    // CheckHostRecord compares when the host hands the record back. The size field is still 0 here
    // and is left to GetChunk.
    chunk->version = group.GetPlugInVersion();
    chunk->manufacturerId = group.GetManufacturerID();
    chunk->productId = type.GetPlugInID();
    chunk->typeId = type.GetTypeID();
    chunk->chunkId = chunkId;
    chunk->name[0] = '\0';
    result = process.GetChunk(id, chunk);
    if (result != DIGI_OK) return result;
    // Tests the size the process finally wrote. If 200 bytes were announced, a size of 120 is
    // accepted and 120 bytes are copied, while 240 is refused because it exceeds the record.
    if (!record.SizeIsSound()) return DIGI_ERR_UNEXPECTED;
    // Compares with the final size, not the announced one. Nothing has been written to the host's
    // buffer yet, so a refusal leaves it unchanged.
    if (chunk->size > capacity) return DIGI_ERR_BUFFER_TOO_SMALL;
    std::memcpy(bytes, chunk, static_cast<size_t>(chunk->size));
    *written = chunk->size;
    return DIGI_OK;
  });
}

DIGI_API int32_t DigiSetChunk(int32_t instance, int32_t chunkId, const void* bytes, int32_t length)
{
  return WithHostRecord(instance, bytes, length, [&](CEffectProcess& process, ChunkRecord& record) {
    // The process gets the library's copy, which is gone once this call returns. The chunk is
    // chosen by the chunkId argument; the record's own chunkId field is not compared with it here.
    return process.SetChunk(static_cast<uint32_t>(chunkId), record.Get());
  });
}

DIGI_API int32_t DigiCompareChunk(int32_t instance, const void* bytes, int32_t length, int32_t* isEqual)
{
  if (!isEqual) return DIGI_ERR_BAD_ARGUMENT;
  return WithHostRecord(instance, bytes, length, [&](CEffectProcess& process, ChunkRecord& record) {
    unsigned char equal = 0;
    const int32_t result = process.CompareActiveChunk(record.Get(), &equal);
    // Any non-zero answer is turned into exactly 1.
    if (result == DIGI_OK) *isEqual = equal ? 1 : 0;
    return result;
  });
}

DIGI_API int32_t DigiGetChangeCount(int32_t instance, int32_t* count)
{
  if (!count) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    *count = process.GetChangeCounter();
    return DIGI_OK;
  });
}

// Host idle thread.
DIGI_API int32_t DigiIdle(int32_t instance)
{
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    // Runs inside the critical section, so control changes made here do not overlap another locked
    // call on the same group.
    process.DoTokenIdle();
    return DIGI_OK;
  });
}

// Host UI thread.
DIGI_API int32_t DigiGetViewRect(int32_t instance, DigiRect* rect)
{
  if (!rect) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    // The library's coordinates have 16 bits, so widening them to the host's 32 needs no range
    // test, unlike the way back in ToQuickDrawRect.
    Rect viewRect{};
    process.GetViewRect(&viewRect);
    *rect = DigiRect{viewRect.top, viewRect.left, viewRect.bottom, viewRect.right};
    return DIGI_OK;
  });
}

// Host UI thread.
DIGI_API int32_t DigiSetViewPort(int32_t instance, struct OpaqueGrafPtr* port)
{
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    // Null is passed on, not refused as in the calls with output pointers, because it is how the
    // host takes the port away.
    process.SetViewPort(port);
    return DIGI_OK;
  });
}

// Host UI thread.
DIGI_API int32_t DigiDrawView(int32_t instance, const DigiRect* area)
{
  Rect drawArea;
  // The rectangle is converted before the instance is looked up, so a bad one is reported even for
  // a dead instance. drawArea holds no values until the conversion succeeds.
  if (!area || !ToQuickDrawRect(*area, &drawArea)) return DIGI_ERR_BAD_ARGUMENT;
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    return process.DrawViews(&drawArea) ? DIGI_OK : DIGI_ERR_NO_PORT;
  });
}

// Any host thread.
DIGI_API int32_t DigiGetMeterReading(int32_t instance, double* reading)
{
  if (!reading) return DIGI_ERR_BAD_ARGUMENT;
  // Enters the critical section, so a reading may have to wait until another host call has
  // finished.
  return InInstance(instance, [&](CEffectGroup&, CEffectProcess& process) {
    *reading = process.GetMeterReading();
    return DIGI_OK;
  });
}

}  // extern "C"
