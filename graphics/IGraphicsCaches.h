#pragma once
// The process-wide caches of loaded images and created fonts, shared by every plug-in
// instance. They own what they hold until the program's static objects are destroyed,
// so an IBitmap or a cached font stays valid for as long as any editor lives. Each has
// its own recursive mutex, held only around a look-up or an append: images are loaded
// and fonts created with no lock held.
#include "IGraphicsStructs.h"
#include "mutex.h"
#include "ptrlist.h"

class LICE_IBitmap;
class LICE_IFont;

class BitmapStorage
{
public:
  BitmapStorage() = default;
  BitmapStorage(const BitmapStorage&) = delete;
  BitmapStorage& operator=(const BitmapStorage&) = delete;
  // Deletes every image, in list order.
  ~BitmapStorage();

  // The image of the first entry for id that holds one, or null.
  LICE_IBitmap* Find(int id);
  // Takes ownership; a null image is not stored.
  void Add(LICE_IBitmap* image, int id);
  int Size();

private:
  struct Entry
  {
    int id;
    LICE_IBitmap* image;
  };

  WDL_PtrList<Entry> entries;
  WDL_Mutex mutex;
};

class FontStorage
{
public:
  FontStorage() = default;
  FontStorage(const FontStorage&) = delete;
  FontStorage& operator=(const FontStorage&) = delete;
  // Deletes every font, in list order.
  ~FontStorage();

  // The font of the first entry with the style's size, orientation, style and face, or null.
  LICE_IFont* Find(const IText* text);
  // Takes ownership and files the font under the style's key.
  void Add(LICE_IFont* font, const IText* text);
  int Size();

private:
  struct Entry
  {
    int size;
    int orientation;
    int style;
    char face[kFontNameSize];
    LICE_IFont* font;
  };

  WDL_PtrList<Entry> entries;
  WDL_Mutex mutex;
};

// The one instance of each, built in this order by the module's static initialiser.
extern BitmapStorage s_bitmapCache;
extern FontStorage s_fontCache;
