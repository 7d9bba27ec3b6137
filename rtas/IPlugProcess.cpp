/*
 * Joins the host's process model to one plug-in object. EffectInit publishes the parameters as
 * host controls, and later control changes are passed on to the plug-in by control number. For the
 * editor, a bridge is made on first demand, measured to size the view tree, and opened or closed
 * as the host gives or removes a port. The bridge holds plain pointers to the plug-in and its
 * surface, so the plug-in must outlive it.
 */
#include "IPlugProcess.h"

#include "CProcessGroup.h"
#include "FicHostEngine.h"
#include "IGraphics.h"
#include "IPlugCustomUI.h"
#include "IPlugDigiView.h"
#include "IPlugRTAS.h"
#include "fourcc.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr const char* kBypassName = "Master Bypass\nMastrByp\nMByp\nByp";
constexpr int32_t kBypassId = FourCC("bypa");
constexpr int32_t kFirstParamId = FourCC(" ld ");
constexpr const char* kDigiViewDescription = "!IPlugDigiView[('NoID')]";

int32_t TruncateToInt(double value)
{
  // Rounds toward zero: 2.9 becomes 2 and -2.9 becomes -2.
  return static_cast<int32_t>(std::trunc(value));
}

std::vector<std::string> DisplayTextsOf(const IParam& param)
{
  std::vector<std::string> texts;
  for (int i = 0; i < param.GetNDisplayTexts(); ++i)
  {
    int value = 0;
    // Only the texts are kept, in index order; the number that belongs to each is dropped.
    texts.emplace_back(param.GetDisplayTextAtIdx(i, &value));
  }
  return texts;
}

// 16-bit engine version: major in the high byte, minor and revision in the low nibbles.
int PackedVersionOf(int32_t engineVersion)
{
  // A negative version gives 0. For example, 0x0743 splits into 7, 4 and 3 and packs to 0x70403.
  if (engineVersion < 0) return 0;
  const int major = (engineVersion >> 8) & 0xFF;
  const int minor = (engineVersion >> 4) & 0xF;
  const int revision = engineVersion & 0xF;
  return major * 65536 + minor * 256 + revision;
}

std::unique_ptr<IPlugRTAS> MakeRTASPlug()
{
  std::unique_ptr<IPlugBase> made(MakePlug());
  // The first pointer keeps ownership until the cast has succeeded, so a plug-in of the wrong type
  // is deleted when the exception leaves.
  auto* rtas = dynamic_cast<IPlugRTAS*>(made.get());
  if (!rtas) throw std::runtime_error("the plug-in factory made no RTAS plug-in");
  made.release();
  return std::unique_ptr<IPlugRTAS>(rtas);
}
}  // namespace

IPlugProcess::IPlugProcess(unsigned long plugId) : plug(MakeRTASPlug()), plugId(plugId) {}

IPlugProcess::~IPlugProcess()
{
  // The bridge goes before the plug-in it points to. The view is only forgotten, not deleted,
  // because the library owns the view tree.
  customUI.reset();
  view = nullptr;
  DirectMidi_FreeClient(midiClient);
  plug.reset();
}

IPlugBase* IPlugProcess::GetPlug() const
{
  return plug.get();
}

IGraphics* IPlugProcess::GetGraphics() const
{
  return plug ? plug->GetGUI() : nullptr;
}

ComponentResult IPlugProcess::ChooseControl(Point, long* control)
{
  IGraphics* gui = GetGraphics();
  // Without a surface the index is -1, which is reported as kNoControl; parameter 0 is reported as
  // control 2.
  const int paramIdx = gui ? gui->GetLastClickedParamForPTAutomation() : -1;
  *control = paramIdx < 0 ? kNoControl : paramIdx + IPlugRTAS::kFirstParamControl;
  return kNoErr;
}

void IPlugProcess::SetEditor(void* editor)
{
  // Takes ownership and deletes the previous bridge. The pointer must have been converted from an
  // EditorInterface*.
  customUI.reset(static_cast<EditorInterface*>(editor));
}

void IPlugProcess::EffectInit()
{
  if (!plug) return;
  // No index is passed to AddControl, so the order matters: the bypass comes first as control 1,
  // and parameter i follows as control i + 2.
  AddBypassControl();
  for (int i = 0; i < plug->NParams(); ++i) AddParamControl(i);
  // Channels and sample rate are set before Reset, so that it runs with the values of this
  // instance.
  plug->SetIO(static_cast<int>(GetNumInputs()), static_cast<int>(GetNumOutputs()));
  plug->SetSampleRate(static_cast<double>(GetSampleRate()));
  plug->Reset();
}

void IPlugProcess::AddBypassControl()
{
  AddControl(new CPluginControl_OnOff(kBypassId, kBypassName, false, true));
  DefineMasterBypassControlIndex(IPlugRTAS::kBypassControl);
}

void IPlugProcess::AddParamControl(int paramIdx)
{
  const IParam& param = *plug->GetParam(paramIdx);
  // The identifier follows the parameter's index, so inserting or reordering parameters changes
  // the identifiers of those after it.
  const int32_t id = kFirstParamId + paramIdx;
  const char* name = param.GetNameForHost();
  switch (param.type)
  {
  case kTypeInt:
    AddControl(new CPluginControl_Discrete(id, name, TruncateToInt(param.min), TruncateToInt(param.max),
                                           TruncateToInt(param.defaultValue), param.canAutomate));
    break;
  case kTypeDouble:
    AddControl(new CPluginControl_Linear(id, name, param.min, param.max, param.step, param.defaultValue,
                                         param.canAutomate, &kStandardPrefixes[kPrefixNone],
                                         &kStandardPrefixes[kPrefixExa]));
    break;
  case kTypeBool:
  case kTypeEnum:
    AddControl(
        new CPluginControl_List(id, name, DisplayTextsOf(param), TruncateToInt(param.defaultValue), param.canAutomate));
    break;
  case kTypeNone: break;
  }
}

ComponentResult IPlugProcess::UpdateControlValueInAlgorithm(long control)
{
  // The bypass has no plug-in parameter behind it and is left out. SetParameter receives the
  // control number itself, not a parameter index.
  if (IsValidControlIndex(control) && control != GetMasterBypassControlIndex())
  {
    plug->SetParameter(static_cast<int>(control));
  }
  return kNoErr;
}

ComponentResult IPlugProcess::SetControlValue(long control, long value)
{
  // The control object takes the value first; an unknown index skips this step, and the base class
  // decides the result.
  if (CPluginControl* hostControl = GetControl(control)) hostControl->SetValue(static_cast<int32_t>(value));
  return CProcess::SetControlValue(control, value);
}

ComponentResult IPlugProcess::GetControlValue(long control, long* value)
{
  return CProcess::GetControlValue(control, value);
}

ComponentResult IPlugProcess::GetControlDefaultValue(long control, long* value)
{
  return CProcess::GetControlDefaultValue(control, value);
}

// Formats the value passed in, not the control's current one, so the host can ask about any
// position. Control 5 looks up parameter 3. When it returns false, text and unit are untouched.
bool IPlugProcess::GetControlDisplay(long control, long value, std::string& text, std::string& unit) const
{
  const CPluginControl* hostControl = GetControl(control);
  if (!hostControl || control == GetMasterBypassControlIndex()) return false;
  const IParam* param = plug->GetParam(static_cast<int>(control) - IPlugRTAS::kFirstParamControl);
  if (!param) return false;
  char display[IParam::kTextSize];
  param->GetDisplayForHost(hostControl->NumberFromControl(static_cast<int32_t>(value)), false, display, true);
  text = display;
  unit = param->GetLabelForHost();
  return true;
}

void IPlugProcess::ProcessTouchControl(long control)
{
  TouchControl(control);
}

void IPlugProcess::ProcessReleaseControl(long control)
{
  ReleaseControl(control);
}

void IPlugProcess::ProcessDoIdle()
{
  DoIdle(nullptr);
  GetProcessGroup()->YieldCriticalSection();
}

short IPlugProcess::ProcessUseResourceFile()
{
  return GetProcessGroup()->UseResourceFile();
}

void IPlugProcess::ProcessRestoreResourceFile(short previous)
{
  GetProcessGroup()->RestoreResourceFile(previous);
}

void IPlugProcess::DoTokenIdle()
{
  CProcess::DoTokenIdle();
  plug->OnIdle();
}

void IPlugProcess::GetViewRect(Rect* rect)
{
  if (!plug) return;
  if (!customUI) MakeCustomUI();
  // Measured again on each call, so a resized surface is picked up. Without a surface, viewRect
  // keeps its earlier contents, zeros at first.
  FillViewRect();
  *rect = viewRect;
}

CPlugInView* IPlugProcess::CreateCPlugInView()
{
  if (!plug) return nullptr;
  // Holds the tree until every step has succeeded; on an exception it is freed when the function
  // returns.
  std::unique_ptr<CNoResourceView> root;
  try
  {
    if (!customUI)
    {
      MakeCustomUI();
      FillViewRect();
    }
    root = std::make_unique<CNoResourceView>();
    root->SetSize(viewRect.right, viewRect.bottom);
    view = root->AddView2(kDigiViewDescription, 0, 0, viewRect.right, viewRect.bottom, false);
    // Only the adapter's own view type can take the bridge, which must exist by now.
    if (auto* digiView = dynamic_cast<IPlugDigiView*>(view)) digiView->SetCustomUI(customUI.get());
    return root.release();
  }
  catch (...)
  {
    customUI.reset();
    // This pointer may lead into the tree about to be freed, so it is cleared along with the
    // bridge.
    view = nullptr;
    return nullptr;
  }
}

void IPlugProcess::SetViewPort(CGrafPtr newPort)
{
  // Stored before anything else because OpenEditorInPortWindow reads the member.
  port = newPort;
  CProcess::SetViewPort(port);
  if (port)
  {
    if (customUI) OpenEditorInPortWindow();
    return;
  }
  // Losing the port closes the bridge but keeps it, so the next port can reopen the same editor.
  if (customUI) customUI->Close();
  if (view) view->SetEnable(false);
}

// The offsets are fixed once, by the first port whose bounds' left and top are both 0 or
// less; later ports open at the same place.
void IPlugProcess::OpenEditorInPortWindow()
{
  WindowRef window = GetWindowFromPort(port);
  Rect bounds{};
  GetPortBounds(port, &bounds);
  // Bounds starting at -10, -40 give offsets 10, 40; once either offset is nonzero, this test
  // fails and both stay.
  if (offsetX == 0 && offsetY == 0 && bounds.left <= 0 && bounds.top <= 0)
  {
    offsetX = static_cast<int16_t>(-bounds.left);
    offsetY = static_cast<int16_t>(-bounds.top);
  }
  customUI->Open(window, offsetX, offsetY);
}

void IPlugProcess::MakeCustomUI()
{
  customUI.reset(CreateIPlugCustomUI(this));
}

void IPlugProcess::FillViewRect()
{
  customUI->GetRect(&viewRect.left, &viewRect.top, &viewRect.right, &viewRect.bottom);
}

int IPlugProcess::GetHostVersion()
{
  return PackedVersionOf(FicGetVersion());
}

void IPlugProcess::ConnectSidechain()
{
  CEffectProcess::ConnectSidechain();
  // The base class connects first, then the plug-in is told; disconnecting keeps the same order.
  plug->SetSideChainConnected(true);
}

void IPlugProcess::DisconnectSidechain()
{
  CEffectProcess::DisconnectSidechain();
  plug->SetSideChainConnected(false);
}

void IPlugProcess::ResizeGraphics(int, int, int n)
{
  // The view is closed before the plug-in changes its size. The bridge itself survives, so a later
  // SetViewPort can open it again.
  if (customUI) customUI->Close();
  plug->OnWindowResize(n);
  SFicSDSToken token{};
  // This process is named as both host and target of the request.
  token.hostNameId = GetHostNameId();
  token.command = FourCC("SETV");
  token.selector = FourCC("WNRS");
  token.vendor = FourCC("DGDN");
  token.target = FourCC("Proc");
  token.targetNameId = GetHostNameId();
  token.length = kSDSTokenLength;
  FicSDSDispatchToken(&token);
}
