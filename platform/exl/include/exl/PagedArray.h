#pragma once
// An array that grows by pages of a fixed size instead of by copying:
// tables of millions of entries built while a workbook is written grow
// without a moment at twice their size and without leaving freed copies
// behind in the heap.
#include <cstddef>
#include <memory>
#include <vector>

template <class T, size_t PageSize = 65536>
class TPagedArray {
public:
  size_t size() const { return FSize; }
  T& operator[](size_t Index) { return FPages[Index / PageSize][Index % PageSize]; }
  const T& operator[](size_t Index) const { return FPages[Index / PageSize][Index % PageSize]; }
  void push_back(const T& Value) {
    if (FSize == FPages.size() * PageSize) FPages.push_back(std::make_unique<T[]>(PageSize));
    (*this)[FSize++] = Value;
  }
  // New entries are Value.
  void resize(size_t Size, const T& Value) {
    while (FSize < Size) push_back(Value);
  }

private:
  std::vector<std::unique_ptr<T[]>> FPages;
  size_t FSize = 0;
};
