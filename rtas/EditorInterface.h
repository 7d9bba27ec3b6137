#pragma once
// The host view's side of the editor: opens, closes, draws and measures the plug-in's
// editor surface in the host's window. All on the host's user-interface thread.

class EditorInterface
{
public:
  virtual ~EditorInterface() {}
  virtual bool Open(void* window, short x, short y) = 0;
  virtual bool Close() = 0;
  virtual void Draw(long left, long top, long right, long bottom) = 0;
  virtual void GetRect(short* left, short* top, short* right, short* bottom) = 0;
  virtual void SetRect(short, short, short, short) {}
  virtual void SetControlHighlight(long control, short, short) = 0;
  virtual void GetControlIndexFromPoint(long x, long y, long* control) = 0;
};
