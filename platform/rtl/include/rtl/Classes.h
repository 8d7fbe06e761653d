#pragma once
// Lists, string lists and collections with the class library's behaviour.
// Indexes count from 0; a bad index raises EListError
// "List index out of bounds (<index>)".
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Object.h"
#include "rtl/Types.h"

// The base of objects that copy themselves from others of their kind.
class TPersistent : public TObject {
  RTL_CLASS(TPersistent, TObject)
public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;

  // Copies Source into this object. The base knows no kind and raises
  // EConvertError "Cannot assign a <source class or nil> to a <this class>".
  virtual void Assign(const TPersistent* Source);
};

// A list of untyped pointers; it owns nothing. nil items are allowed.
class TList : public TObject {
  RTL_CLASS(TList, TObject)
public:
  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() override;

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  void* Items(Integer Index) const;
  // Replaces the item; the old one counts as removed.
  void SetItems(Integer Index, void* Item);

  Integer Add(void* Item);
  // Index may be Count (appends).
  void Insert(Integer Index, void* Item);
  void Delete(Integer Index);
  // Deletes the first occurrence; answers its index, -1 when absent.
  Integer Remove(void* Item);
  Integer IndexOf(void* Item) const;
  // Deletes the items last first.
  void Clear();

protected:
  // Called after a non-nil item has left the list (Delete, Remove, Clear,
  // SetItems). Not called from the destructor of this class: a descendant
  // that needs it there clears the list in its own destructor.
  virtual void ItemRemoved(void* Item) {}

private:
  std::vector<void*> FItems;
};

// A list of objects that, by default, owns them: an object leaving the list
// (Delete, Remove, Clear, replacement, the list's destruction) is freed.
class TObjectList : public TList {
  RTL_CLASS(TObjectList, TList)
public:
  explicit TObjectList(bool OwnsObjects = true) : FOwnsObjects(OwnsObjects) {}
  ~TObjectList() override;

  TObject* Items(Integer Index) const { return static_cast<TObject*>(TList::Items(Index)); }
  void SetItems(Integer Index, TObject* Object) { TList::SetItems(Index, Object); }
  Integer Add(TObject* Object) { return TList::Add(Object); }
  void Insert(Integer Index, TObject* Object) { TList::Insert(Index, Object); }
  Integer Remove(TObject* Object) { return TList::Remove(Object); }
  Integer IndexOf(TObject* Object) const { return TList::IndexOf(Object); }

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

protected:
  void ItemRemoved(void* Item) override;

private:
  bool FOwnsObjects;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// An ordered list of strings, each with an object. Descendants provide the
// storage (Count, Strings, Insert, Delete, Clear and, when they keep
// objects, Objects/SetObjects); everything else is built on those.
// Comparisons go through CompareStrings: the locale-aware case-insensitive
// comparison unless a descendant says otherwise.
class TStrings : public TPersistent {
  RTL_CLASS(TStrings, TPersistent)
public:
  virtual Integer Count() const = 0;
  virtual String Strings(Integer Index) const = 0;
  // The base replaces the line by Delete and InsertObject, keeping its object.
  virtual void SetStrings(Integer Index, const String& S);
  // The base keeps no objects: nil, and SetObjects does nothing.
  virtual TObject* Objects(Integer Index) const;
  virtual void SetObjects(Integer Index, TObject* Object);

  // Adds at the end; answers the index of the line.
  virtual Integer Add(const String& S);
  virtual Integer AddObject(const String& S, TObject* Object);
  virtual void Insert(Integer Index, const String& S) = 0;
  virtual void InsertObject(Integer Index, const String& S, TObject* Object);
  virtual void Delete(Integer Index) = 0;
  virtual void Clear() = 0;
  void AddStrings(const TStrings& Strings);
  // From another TStrings: its lines and objects replace these.
  void Assign(const TPersistent* Source) override;

  // -1 when absent.
  virtual Integer IndexOf(const String& S) const;

  // Lines of the form name=value. IndexOfName compares the part before the
  // first "="; a line without "=" has no name.
  Integer IndexOfName(const String& Name) const;
  String Names(Integer Index) const;
  // The text after the "=" of the named line; empty when there is none.
  String Values(const String& Name) const;
  // Replaces or adds the line Name=Value; an empty Value deletes the line.
  void SetValues(const String& Name, const String& Value);

  // Every line followed by CR LF.
  virtual String Text() const;
  // Replaces the lines by the text cut at CR, LF or CR LF; a final line
  // break adds no empty line. The text ends at a NUL character.
  virtual void SetText(const String& Value);

  // Lines joined by Delimiter; a line holding a blank or control character,
  // the delimiter or the quote character is enclosed in QuoteChar with inner
  // quote characters doubled. An empty list gives the empty text, a single
  // empty line two quote characters.
  String DelimitedText() const;
  // Replaces the lines by the items of Value: blanks around items are
  // skipped; an unquoted item ends at the delimiter or a blank; a quoted one
  // ends at its closing quote, a doubled quote inside being one quote (an
  // unclosed quote runs to the end); a delimiter at the very end adds an
  // empty last item. The text ends at a NUL character.
  void SetDelimitedText(const String& Value);
  // DelimitedText with the delimiter "," and the quote character '"'.
  String CommaText() const;
  void SetCommaText(const String& Value);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char Value) { FDelimiter = Value; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char Value) { FQuoteChar = Value; }

protected:
  // Negative, 0 or positive like strcmp.
  virtual Integer CompareStrings(const String& S1, const String& S2) const;

private:
  char FDelimiter = ',';
  char FQuoteChar = '"';
};

// The string list of the class library: a TStrings that stores its lines,
// optionally sorted. Objects are not owned unless OwnsObjects is set; an
// owned object is freed when its line is deleted or cleared and with the list.
class TStringList : public TStrings {
  RTL_CLASS(TStringList, TStrings)
public:
  explicit TStringList(bool OwnsObjects = false) : FOwnsObjects(OwnsObjects) {}
  ~TStringList() override;

  Integer Count() const override { return static_cast<Integer>(FItems.size()); }
  String Strings(Integer Index) const override;
  // Raises EListError "Operation not allowed on sorted list" when Sorted.
  void SetStrings(Integer Index, const String& S) override;
  TObject* Objects(Integer Index) const override;
  // Replaces the object without freeing the old one.
  void SetObjects(Integer Index, TObject* Object) override;

  // When Sorted, the line goes to its sorted place and Duplicates decides
  // about an equal line already present: dupIgnore adds nothing and answers
  // the index of that line (the object stays with the caller), dupError
  // raises EListError "String list does not allow duplicates", dupAccept
  // adds it.
  Integer Add(const String& S) override;
  Integer AddObject(const String& S, TObject* Object) override;
  // Raise EListError "Operation not allowed on sorted list" when Sorted.
  void Insert(Integer Index, const String& S) override;
  void InsertObject(Integer Index, const String& S, TObject* Object) override;
  void Delete(Integer Index) override;
  void Clear() override;

  Integer IndexOf(const String& S) const override;
  String Text() const override;
  // Sorted: binary search; Index is an equal line (with dupAccept the first
  // of them, so an accepted duplicate goes before its equals) or where S
  // would go. Unsorted: the first equal line, or Count.
  bool Find(const String& S, Integer& Index) const;
  // Sorts by CompareStrings; equal lines keep their order.
  void Sort();

  bool Sorted() const { return FSorted; }
  // Switching on sorts the lines (duplicates already present stay).
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  // A sorted list is sorted again by the new comparison.
  void SetCaseSensitive(bool Value);
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

protected:
  Integer CompareStrings(const String& S1, const String& S2) const override;

private:
  struct TItem {
    String Text;
    TObject* Object;
  };
  void InsertItem(Integer Index, const String& S, TObject* Object);
  void CheckIndex(Integer Index) const;
  void CheckUnsorted() const;

  std::vector<TItem> FItems;
  bool FOwnsObjects;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
};

class TCollection;
class TCollectionItem;

// Makes a new item of a collection's item class inside Collection.
using TCollectionItemClass = TCollectionItem* (*)(TCollection* Collection);

// The item class of T: TCollection(&CollectionItemClass<TMyItem>).
template <class T>
TCollectionItem* CollectionItemClass(TCollection* Collection) {
  return new T(Collection);
}

// An item of a TCollection. It joins its collection when made (taking the
// collection's next ID) and leaves it when destroyed.
class TCollectionItem : public TPersistent {
  RTL_CLASS(TCollectionItem, TPersistent)
public:
  // Collection may be nil: an item that belongs to no collection.
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  // Unique within the collection, counted from 0 in the order items joined;
  // never reused.
  Integer ID() const { return FID; }
  // Position in the collection, -1 without one.
  Integer Index() const;

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  Integer FID = 0;
};

// An ordered set of items of one item class that owns them.
class TCollection : public TPersistent {
  RTL_CLASS(TCollection, TPersistent)
public:
  explicit TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {}
  // Frees the items last first. A descendant whose items still use it while
  // they are freed calls Clear in its own destructor.
  ~TCollection() override;

  TCollectionItemClass ItemClass() const { return FItemClass; }
  // A new item of the item class, at the end.
  TCollectionItem* Add();
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  TCollectionItem* Items(Integer Index) const;
  // Frees the item.
  void Delete(Integer Index);
  // Frees the items last first.
  void Clear();

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  TCollectionItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  Integer FNextID = 0;
};
