// The per-atom, per-line tables of the model: indexed like a vector sized by the limits of
// array_max.inf, but holding only the rows in use.
#pragma once
#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace orva {

// A table of size() rows, stored in blocks of BlockRows rows that are made when a row in them
// is first written; a row of a block not made reads as T{}. A model sized by the limits thus
// costs, when copied or read anew, the rows its structure uses, not the limits.
//
// Blocks never move, so a reference to a row stays valid while other rows are written, as in
// a vector that is not resized. Reading a row of a block not made, through a const table,
// gives a shared empty row.
template <class T> class Table {
  static constexpr std::size_t BlockShift = 6;
  static constexpr std::size_t BlockRows = std::size_t{1} << BlockShift;
  using Block = std::unique_ptr<T[]>;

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
  explicit Table(size_type n) : size_(n) {}
  Table(size_type n, const T &value) { assign(n, value); }
  Table(std::initializer_list<T> rows) { AssignRange(rows.begin(), rows.end(), rows.size()); }
  Table(const std::vector<T> &rows) { AssignRange(rows.begin(), rows.end(), rows.size()); }
  Table(const Table &o) : size_(o.size_) { CopyBlocks(o); }
  Table(Table &&o) noexcept : blocks_(std::move(o.blocks_)), size_(std::exchange(o.size_, 0)) {
    o.blocks_.clear();
  }
  Table &operator=(const Table &o) {
    if (this != &o) {
      blocks_.clear();
      size_ = o.size_;
      CopyBlocks(o);
    }
    return *this;
  }
  Table &operator=(Table &&o) noexcept {
    if (this != &o) {
      blocks_ = std::move(o.blocks_);
      o.blocks_.clear();
      size_ = std::exchange(o.size_, 0);
    }
    return *this;
  }

  size_type size() const { return size_; }
  bool empty() const { return size_ == 0; }

  const T &operator[](size_type i) const {
    assert(i < size_);
    const size_type b = i >> BlockShift;
    return b < blocks_.size() && blocks_[b] ? blocks_[b][i & (BlockRows - 1)] : Empty();
  }
  T &operator[](size_type i) {
    assert(i < size_);
    const size_type b = i >> BlockShift;
    if (b >= blocks_.size() || !blocks_[b])
      Make(b);
    return blocks_[b][i & (BlockRows - 1)];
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
    blocks_.clear();
    size_ = 0;
  }
  // New rows read as T{}; rows past n are dropped.
  void resize(size_type n) {
    if (n < size_) {
      const size_type keep = (n + BlockRows - 1) >> BlockShift;
      if (blocks_.size() > keep)
        blocks_.resize(keep);
      if (keep > 0 && keep <= blocks_.size() && blocks_[keep - 1])
        for (size_type r = n & (BlockRows - 1); r != 0 && r < BlockRows; ++r)
          blocks_[keep - 1][r] = T{};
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
    blocks_.clear();
    size_ = n;
    if constexpr (std::equality_comparable<T>)
      if (value == T{})
        return;
    for (size_type i = 0; i < n; ++i)
      (*this)[i] = value;
  }
  void push_back(const T &value) {
    ++size_;
    (*this)[size_ - 1] = value;
  }
  iterator insert(const_iterator pos, const T &value) { return insert(pos, &value, &value + 1); }
  template <class It> iterator insert(const_iterator pos, It first, It last) {
    const size_type at = pos.index(), n = static_cast<size_type>(std::distance(first, last));
    if (n == 0)
      return {this, at};
    const size_type old = size_;
    size_ += n;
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
    blocks_.swap(o.blocks_);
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
  void Make(size_type b) {
    if (b >= blocks_.size())
      blocks_.resize(b + 1);
    blocks_[b] = std::make_unique<T[]>(BlockRows);
  }
  void CopyBlocks(const Table &o) {
    blocks_.resize(o.blocks_.size());
    for (size_type b = 0; b < o.blocks_.size(); ++b)
      if (o.blocks_[b]) {
        blocks_[b] = std::make_unique<T[]>(BlockRows);
        std::copy(o.blocks_[b].get(), o.blocks_[b].get() + BlockRows, blocks_[b].get());
      }
  }
  template <class It> void AssignRange(It first, It last, size_type n) {
    size_ = n;
    for (size_type i = 0; first != last; ++first, ++i)
      (*this)[i] = *first;
  }

  std::vector<Block> blocks_; // null where no row was written
  size_type size_ = 0;
};

} // namespace orva
