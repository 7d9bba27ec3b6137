/*
 * Keeps loaded images and created fonts in append-only lists that are searched from the front.
 * Callers look up first and add on a miss, each step taking the lock by itself. Add does not check
 * for an existing key, so a duplicate stays in the list and the earlier entry is the one found.
 */
#include "IGraphicsCaches.h"

#include <cstring>

#include "lice_bitmap.h"
#include "TextField.h"
#include "lice_text.h"

BitmapStorage s_bitmapCache;
FontStorage s_fontCache;

BitmapStorage::~BitmapStorage()
{
  // Emptying the list frees only the entry records, so each image has to be deleted first.
  for (int i = 0; i < entries.GetSize(); ++i) delete entries.Get(i)->image;
  entries.Empty(true);
}

LICE_IBitmap* BitmapStorage::Find(int id)
{
  WDL_MutexLock lock(&mutex);
  for (int i = 0; i < entries.GetSize(); ++i)
  {
    const Entry* entry = entries.Get(i);
    if (entry->id == id && entry->image) return entry->image;
  }
  return nullptr;
}

void BitmapStorage::Add(LICE_IBitmap* image, int id)
{
  if (!image) return;
  WDL_MutexLock lock(&mutex);
  entries.Add(new Entry{id, image});
}

int BitmapStorage::Size()
{
  WDL_MutexLock lock(&mutex);
  return entries.GetSize();
}

FontStorage::~FontStorage()
{
  for (int i = 0; i < entries.GetSize(); ++i) delete entries.Get(i)->font;
  entries.Empty(true);
}

LICE_IFont* FontStorage::Find(const IText* text)
{
  WDL_MutexLock lock(&mutex);
  for (int i = 0; i < entries.GetSize(); ++i)
  {
    const Entry* entry = entries.Get(i);
    if (entry->size == text->size && entry->orientation == text->orientation && entry->style == text->style &&
        std::strncmp(entry->face, text->fontName, kFontNameSize) == 0 && entry->font)
      return entry->font;
  }
  return nullptr;
}

void FontStorage::Add(LICE_IFont* font, const IText* text)
{
  Entry* entry = new Entry{text->size, text->orientation, text->style, {}, font};
  // The entry keeps its own copy of the face name, so later changes to the caller's style leave
  // the key intact.
  CopyTextField(entry->face, text->fontName);
  WDL_MutexLock lock(&mutex);
  entries.Add(entry);
}

int FontStorage::Size()
{
  WDL_MutexLock lock(&mutex);
  return entries.GetSize();
}
