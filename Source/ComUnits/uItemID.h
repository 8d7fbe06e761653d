#pragma once
// Selection items: the rows an operator chose (clients, groups, services),
// each a key array and a name, and the lists that carry them from the
// selection dialogs and grids to the reports. The selection library fills
// TDBItemList objects itself, so the fields below stay public and in order.
#include <memory>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Object.h"
#include "rtl/Types.h"
#include "rtl/Variant.h"

class TDBItemList;

class TDBItem : public TObject {
  RTL_CLASS(TDBItem, TObject)
public:
  // One numeric id: Keys is [ID] as a Double and the display text shows the id.
  TDBItem(double ID, const String& Name);
  // Keys is mas; a value that is not an array is kept after a message.
  explicit TDBItem(Variant mas);
  TDBItem(Variant mas, const String& Name);

  // "[<every key followed by a blank>] <Name>".
  virtual String GetFullText() const;
  // DisplayText when set, else "[<id>] <Name>" for an id item, else Name.
  virtual String GetDisplayText() const;
  // Key element 0 as a float; raises when Keys is empty, not an array or has no elements.
  double GetID() const;

  // Set by TDBItemList::Add; nil while no list holds the item.
  TDBItemList* Owner = nullptr;
  bool IsIDName = false;
  String DisplayText;
  String SpareText;
  bool SpareFlag = false;
  // A one-dimensional variant array; element 0 is the item's id.
  Variant Keys;
  String Name;
};

// An owning list of items that takes no duplicates: two items are the same
// when their key arrays have the same bounds and equal elements (1 equals
// 1.0, text equals text).
class TDBItemList : public TObject {
  RTL_CLASS(TDBItemList, TObject)
public:
  TDBItemList();
  ~TDBItemList() override;
  TDBItemList(const TDBItemList&) = delete;
  TDBItemList& operator=(const TDBItemList&) = delete;

  // Takes Item and answers True unless the list holds an equal one already;
  // a refused item stays with the caller and keeps a nil Owner.
  bool Add(TDBItem* Item);
  // Frees every item; the selection no longer means all rows.
  virtual void Clear();
  virtual bool IsExists(const TDBItem* Item);

  Integer Count() const { return Items.Count(); }
  TDBItem* Item(Integer Index) const { return static_cast<TDBItem*>(Items.Items(Index)); }

  // Key element ind of every item, joined by "," without blanks; numbers
  // are written with "." whatever the decimal separator, texts as they are.
  String GetsParamList(Integer ind) const;
  // The text a selection box shows when the list means all rows.
  String GetAllText() const;

  TStringList Strings;
  // Owns the items, in the order they were added.
  TObjectList Items{true};
  std::unique_ptr<TDBItem> CurrentItem;
  // The selection means all rows, without restriction.
  bool IsAll = false;
  Integer SpareInt = 0;
  String KeyField = "ID";
  Integer SpareIndex = -1;
  String SpareText;
};

// A sorted set of unsigned 32-bit values with binary search. Storage grows
// by 4, by 16 above 8 values and by a quarter above 64; values leave only
// all at once.
class TCardinalList : public TObject {
  RTL_CLASS(TCardinalList, TObject)
public:
  // Index is the value's position when found, else where it belongs.
  bool Find(Cardinal Value, Integer& Index) const;
  // Inserts Value unless present; answers its index either way.
  Integer Add(Cardinal Value, bool& Found);
  // Empties the list and releases its storage.
  void Clear();

  Integer Count() const { return FCount; }
  Integer Capacity() const { return static_cast<Integer>(FItems.size()); }
  Cardinal Items(Integer Index) const;

private:
  // A value is inserted among the few recent ones; the many settled ones
  // move once for every RecentLimit values added, not once for each.
  static constexpr size_t RecentLimit = 512;

  void Grow();
  void SetCapacity(Integer NewCapacity);
  size_t SettledCount() const { return static_cast<size_t>(FCount) - FRecent.size(); }
  // Merges the recent values in among the settled ones.
  void Settle() const;

  // Capacity values, of which the first SettledCount() are the settled ones, ascending.
  mutable std::vector<Cardinal> FItems;
  // The values added since the last settling, ascending.
  mutable std::vector<Cardinal> FRecent;
  Integer FCount = 0;
};

// A TDBItemList whose duplicate check costs one hash of the key bytes and
// one binary search; keys of equal hash are then compared themselves. Keys
// whose bytes differ never match: [1] (Integer) and [1.0] (Double) are two
// items here. A check records the key it found new, so a later check of an
// equal key answers True.
class TDBItemListEx : public TDBItemList {
  RTL_CLASS(TDBItemListEx, TDBItemList)
public:
  void Clear() override;
  bool IsExists(const TDBItem* Item) override;

  // The hash of every key recorded.
  TCardinalList Hashes;

private:
  // Every key recorded and its hash, in the order recorded. A hash found
  // again scans the hashes, which costs about what the sorted insert of a
  // new hash into Hashes does.
  std::vector<Variant> FKeys;
  std::vector<Cardinal> FKeyHashes;
};

// CRC-32 register (reflected, start $FFFFFFFF, no final xor) over the bytes
// of every element of Keys; raises the variant error when Keys is no array.
Cardinal KeyHash(const Variant& Keys);
