#include "StrList.h"

#include <utility>

namespace lumenor {

void TStrList::SetDataType(int type) {
    Clear();
    FDataType = type;
}

void TStrList::Delete(int index) {
    if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

void TStrList::Exchange(int a, int b) {
    if (a >= 0 && b >= 0 && a < Count() && b < Count()) std::swap(FItems[a], FItems[b]);
}

void TStrList::Insert(int index, TVariant value) {
    if (index >= 0 && index <= Count()) FItems.insert(FItems.begin() + index, std::move(value));
}

}  // namespace lumenor
