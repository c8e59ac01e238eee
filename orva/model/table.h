// The per-atom, per-line tables of the model: indexed like a vector sized by the limits of
// array_max.inf, but holding only the rows in use.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace orva {

// A table of size() rows, stored in blocks that are made when a row in them is first written;
// a row of a block not made reads as T{}. A model sized by the limits thus costs, when copied
// or read anew, the rows its structure uses, not the limits. Block b holds 16 << b rows (rows
// 0-15, 16-47, 48-111, ...), so a small structure makes one small block per table and a large
// one a few large blocks.
//
// Blocks never move, so a reference to a row stays valid while other rows are written, as in
// a vector that is not resized. Reading a row of a block not made, through a const table,
// gives a shared empty row.
template <class T> class Table {
  static constexpr std::size_t FirstShift = 4;
  static constexpr std::size_t FirstRows = std::size_t{1} << FirstShift;
  // Enough blocks for every size an int limit can give.
  static constexpr std::size_t MaxBlocks = 28;
  static constexpr std::size_t MaxRows = (FirstRows << MaxBlocks) - FirstRows;
  static std::size_t BlockOf(std::size_t i) {
    return static_cast<std::size_t>(std::bit_width(i + FirstRows)) - FirstShift - 1;
  }
  static std::size_t BlockStart(std::size_t b) { return (FirstRows << b) - FirstRows; }
  static std::size_t BlockRows(std::size_t b) { return FirstRows << b; }

  template <class Owner, class Ref> class Iter {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::remove_reference_t<Ref> *;
    using reference = Ref;
    Iter() = default;
    Iter(Owner *t, std::size_t i) : t_(t), i_(i) {}
    operator Iter<const Table, const T &>() const requires(!std::is_const_v<Owner>) {
      return {t_, i_};
    }
    reference operator*() const { return (*t_)[i_]; }
    pointer operator->() const { return &(*t_)[i_]; }
    reference operator[](difference_type n) const {
      return (*t_)[i_ + static_cast<std::size_t>(n)];
    }
    Iter &operator++() { return ++i_, *this; }
    Iter operator++(int) { return {t_, i_++}; }
    Iter &operator--() { return --i_, *this; }
    Iter operator--(int) { return {t_, i_--}; }
    Iter &operator+=(difference_type n) { return i_ += static_cast<std::size_t>(n), *this; }
    Iter &operator-=(difference_type n) { return i_ -= static_cast<std::size_t>(n), *this; }
    friend Iter operator+(Iter a, difference_type n) { return a += n; }
    friend Iter operator+(difference_type n, Iter a) { return a += n; }
    friend Iter operator-(Iter a, difference_type n) { return a -= n; }
    friend difference_type operator-(const Iter &a, const Iter &b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const Iter &a, const Iter &b) { return a.i_ == b.i_; }
    friend auto operator<=>(const Iter &a, const Iter &b) { return a.i_ <=> b.i_; }
    std::size_t index() const { return i_; }

  private:
    Owner *t_ = nullptr;
    std::size_t i_ = 0;
  };

public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T &;
  using const_reference = const T &;
  using iterator = Iter<Table, T &>;
  using const_iterator = Iter<const Table, const T &>;

  Table() = default;
  explicit Table(size_type n) { resize(n); }
  Table(size_type n, const T &value) { assign(n, value); }
  Table(std::initializer_list<T> rows) { AssignRange(rows.begin(), rows.end(), rows.size()); }
  Table(const std::vector<T> &rows) { AssignRange(rows.begin(), rows.end(), rows.size()); }
  Table(const Table &o) : size_(o.size_) { CopyBlocks(o); }
  Table(Table &&o) noexcept { swap(o); }
  ~Table() { Drop(0); }
  Table &operator=(const Table &o) {
    if (this != &o) {
      Drop(0);
      size_ = o.size_;
      CopyBlocks(o);
    }
    return *this;
  }
  Table &operator=(Table &&o) noexcept {
    if (this != &o) {
      clear();
      swap(o);
    }
    return *this;
  }

  size_type size() const { return size_; }
  bool empty() const { return size_ == 0; }

  const T &operator[](size_type i) const {
    assert(i < size_);
    const size_type b = BlockOf(i);
    const T *block = b == 0 ? first_ : rest_ ? rest_[b - 1] : nullptr;
    return block ? block[i - BlockStart(b)] : Empty();
  }
  T &operator[](size_type i) {
    assert(i < size_);
    const size_type b = BlockOf(i);
    T *&block = Slot(b);
    if (!block)
      Make(b, block);
    return block[i - BlockStart(b)];
  }
  const T &front() const { return (*this)[0]; }
  T &front() { return (*this)[0]; }
  const T &back() const { return (*this)[size_ - 1]; }
  T &back() { return (*this)[size_ - 1]; }

  // Writing through an iterator makes the row's block, as writing the row does.
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size_}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  void clear() {
    Drop(0);
    size_ = 0;
  }
  // New rows read as T{}; rows past n are dropped.
  void resize(size_type n) {
    if (n > MaxRows)
      throw std::length_error("table size past its capacity");
    if (n < size_ && n > 0) {
      const size_type b = BlockOf(n - 1);
      if (T *block = b < made_ ? Slot(b) : nullptr)
        for (size_type r = n - BlockStart(b); r < BlockRows(b); ++r)
          block[r] = T{};
      Drop(b + 1);
    } else if (n == 0) {
      Drop(0);
    }
    size_ = n;
  }
  void resize(size_type n, const T &value) {
    const size_type old = size_;
    resize(n);
    for (size_type i = old; i < n; ++i)
      (*this)[i] = value;
  }
  void assign(size_type n, const T &value) {
    clear();
    resize(n);
    if constexpr (std::equality_comparable<T>)
      if (value == T{})
        return;
    for (size_type i = 0; i < n; ++i)
      (*this)[i] = value;
  }
  void push_back(const T &value) {
    resize(size_ + 1);
    (*this)[size_ - 1] = value;
  }
  iterator insert(const_iterator pos, const T &value) { return insert(pos, &value, &value + 1); }
  template <class It> iterator insert(const_iterator pos, It first, It last) {
    const size_type at = pos.index(), n = static_cast<size_type>(std::distance(first, last));
    if (n == 0)
      return {this, at};
    const size_type old = size_;
    resize(size_ + n);
    for (size_type k = old; k > at; --k)
      (*this)[k - 1 + n] = std::move((*this)[k - 1]);
    for (size_type k = at; first != last; ++first, ++k)
      (*this)[k] = *first;
    return {this, at};
  }
  iterator erase(const_iterator first, const_iterator last) {
    const size_type a = first.index(), n = last.index() - a;
    if (n == 0)
      return {this, a};
    for (size_type k = a; k + n < size_; ++k)
      (*this)[k] = std::move((*this)[k + n]);
    resize(size_ - n);
    return {this, a};
  }
  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  void swap(Table &o) noexcept {
    std::swap(first_, o.first_);
    std::swap(rest_, o.rest_);
    std::swap(made_, o.made_);
    std::swap(size_, o.size_);
  }

  friend bool operator==(const Table &a, const Table &b) requires std::equality_comparable<T> {
    if (a.size_ != b.size_)
      return false;
    for (size_type i = 0; i < a.size_; ++i)
      if (!(a[i] == b[i]))
        return false;
    return true;
  }

private:
  static const T &Empty() {
    static const T empty{};
    return empty;
  }
  // The pointer to block b; the list of blocks past the first is made when first needed.
  T *&Slot(size_type b) {
    if (b == 0)
      return first_;
    if (!rest_)
      rest_ = new T *[MaxBlocks - 1]();
    return rest_[b - 1];
  }
  void Make(size_type b, T *&block) {
    block = new T[BlockRows(b)]();
    made_ = std::max(made_, b + 1);
  }
  // Drops blocks `from` on.
  void Drop(size_type from) {
    for (size_type b = from; b < made_; ++b)
      delete[] std::exchange(Slot(b), nullptr);
    made_ = std::min(made_, from);
    if (from == 0) {
      delete[] rest_;
      rest_ = nullptr;
    }
  }
  void CopyBlocks(const Table &o) {
    for (size_type b = 0; b < o.made_; ++b)
      if (const T *from = b == 0 ? o.first_ : o.rest_[b - 1]) {
        T *&block = Slot(b);
        Make(b, block);
        std::copy(from, from + BlockRows(b), block);
      }
  }
  template <class It> void AssignRange(It first, It last, size_type n) {
    resize(n);
    for (size_type i = 0; first != last; ++first, ++i)
      (*this)[i] = *first;
  }

  // Owned blocks, null where no row was written and past made_: block 0, then the others.
  T *first_ = nullptr;
  T **rest_ = nullptr;
  size_type made_ = 0; // blocks past it are null
  size_type size_ = 0;
};

} // namespace orva
