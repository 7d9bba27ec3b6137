/*
 * Implements arrays that own one reference per entry: adding retains, while removal and
 * deallocation release. Null objects are skipped, so a count can be smaller than the list given.
 */
#include "Foundation/NSArray.h"

#include "Foundation/NSString.h"

#include <algorithm>

NSArray* NSArray::alloc()
{
  return new NSArray();
}

NSArray* NSArray::array()
{
  return NSAutorelease(alloc());
}

NSArray* NSArray::arrayWithObject(NSObject* object)
{
  return arrayWithObjects({object});
}

NSArray* NSArray::arrayWithObjects(std::initializer_list<NSObject*> list)
{
  NSArray* made = alloc();
  for (NSObject* object : list)
    if (object) made->objects.push_back(object->retain());
  return NSAutorelease(made);
}

NSObject* NSArray::objectAtIndex(NSUInteger index) const
{
  return index < objects.size() ? objects[index] : nil;
}

BOOL NSArray::containsObject(NSObject* object) const
{
  // Compares addresses, so a different string object with equal text is not found, unlike in
  // containsString.
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

BOOL NSArray::containsString(NSString* string) const
{
  for (NSObject* object : objects)
    if (auto* text = dynamic_cast<NSString*>(object); text && text->isEqualToString(string)) return YES;
  return NO;
}

void NSArray::dealloc()
{
  // The entries leave the array first, so code run by a release cannot reach objects already
  // released through it.
  std::vector<NSObject*> held = std::move(objects);
  for (NSObject* object : held) object->release();
  NSObject::dealloc();
}

NSMutableArray* NSMutableArray::alloc()
{
  return new NSMutableArray();
}

NSMutableArray* NSMutableArray::array()
{
  return NSAutorelease(alloc());
}

void NSMutableArray::addObject(NSObject* object)
{
  if (object) objects.push_back(object->retain());
}

void NSMutableArray::removeObject(NSObject* object)
{
  auto found = std::find(objects.begin(), objects.end(), object);
  if (found == objects.end()) return;
  // Removes just the first occurrence; duplicates keep their own references. The entry goes before
  // the release, which may destroy the object.
  objects.erase(found);
  object->release();
}

void NSMutableArray::removeAllObjects()
{
  std::vector<NSObject*> held = std::move(objects);
  objects.clear();
  for (NSObject* object : held) object->release();
}
