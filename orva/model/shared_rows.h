// A vector whose copies share their rows until one of them is changed.
#pragma once
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace orva {

// The element table is the same in every model of a run and copied with each of them (each
// open works on a copy): shared, a copy costs a reference, not the rows. Any change through a
// non-const member first gives this copy rows of its own.
template <class T> class SharedRows {
public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  SharedRows() = default;
  SharedRows(std::vector<T> rows) : p_(std::make_shared<std::vector<T>>(std::move(rows))) {}
  SharedRows(std::initializer_list<T> rows) : p_(std::make_shared<std::vector<T>>(rows)) {}

  const std::vector<T> &rows() const { return p_ ? *p_ : None(); }
  operator const std::vector<T> &() const { return rows(); }

  size_type size() const { return rows().size(); }
  bool empty() const { return rows().empty(); }
  const T &operator[](size_type i) const { return rows()[i]; }
  const_iterator begin() const { return rows().begin(); }
  const_iterator end() const { return rows().end(); }
  const T &front() const { return rows().front(); }
  const T &back() const { return rows().back(); }

  T &operator[](size_type i) { return Own()[i]; }
  iterator begin() { return Own().begin(); }
  iterator end() { return Own().end(); }
  T &front() { return Own().front(); }
  T &back() { return Own().back(); }
  void resize(size_type n) { Own().resize(n); }
  void clear() { Own().clear(); }
  void push_back(const T &row) { Own().push_back(row); }
  template <class... A> T &emplace_back(A &&...a) {
    return Own().emplace_back(std::forward<A>(a)...);
  }
  iterator insert(const_iterator pos, const T &row) { return Own().insert(pos, row); }
  iterator erase(const_iterator pos) { return Own().erase(pos); }
  iterator erase(const_iterator first, const_iterator last) { return Own().erase(first, last); }

  friend bool operator==(const SharedRows &a, const SharedRows &b) {
    return a.p_ == b.p_ || a.rows() == b.rows();
  }
  friend bool operator==(const SharedRows &a, const std::vector<T> &b) { return a.rows() == b; }

private:
  static const std::vector<T> &None() {
    static const std::vector<T> none;
    return none;
  }
  std::vector<T> &Own() {
    if (!p_)
      p_ = std::make_shared<std::vector<T>>();
    else if (p_.use_count() > 1)
      p_ = std::make_shared<std::vector<T>>(*p_);
    return *p_;
  }

  std::shared_ptr<std::vector<T>> p_;
};

} // namespace orva
