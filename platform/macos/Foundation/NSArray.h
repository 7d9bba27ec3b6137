#pragma once
// Ordered collections of objects, each retained while it is in the collection. Class
// factories give autoreleased arrays. Any thread.
#include "Foundation/NSObject.h"

#include <initializer_list>
#include <vector>

class NSString;

class NSArray : public NSObject
{
public:
  static NSArray* alloc();
  static NSArray* array();
  static NSArray* arrayWithObject(NSObject* object);
  static NSArray* arrayWithObjects(std::initializer_list<NSObject*> objects);

  NSUInteger count() const { return objects.size(); }
  // Nil past the end.
  NSObject* objectAtIndex(NSUInteger index) const;
  NSObject* firstObject() const { return objectAtIndex(0); }
  BOOL containsObject(NSObject* object) const;
  // The first string equal to the given one (strings compare by text), for type lists.
  BOOL containsString(NSString* string) const;

protected:
  void dealloc() override;
  std::vector<NSObject*> objects;
};

class NSMutableArray : public NSArray
{
public:
  static NSMutableArray* alloc();
  static NSMutableArray* array();
  void addObject(NSObject* object);
  void removeObject(NSObject* object);
  void removeAllObjects();
};
