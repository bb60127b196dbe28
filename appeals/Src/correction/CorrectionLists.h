#pragma once

// What the correction dialogs' drop-down lists share: entries carrying the element they show
// as item data.
#include <QComboBox>
#include <QVariant>

#include "CString.h"
#include "DialogItems.h"

namespace QorControl::Correction {

/// Adds an entry whose item data is `element` (null for an "all" entry); its index.
inline int AddEntry(QComboBox* combo, const CString& text, const void* element) {
    combo->addItem(ToQt(text), QVariant::fromValue(reinterpret_cast<quintptr>(element)));
    return combo->count() - 1;
}

/// The element of entry `index`; null for an "all" entry or an index outside the list.
template <class T>
const T* ElementAt(const QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count())
        return nullptr;
    return reinterpret_cast<const T*>(combo->itemData(index).value<quintptr>());
}

/// The element of the selected entry; null for an "all" entry or no selection.
template <class T>
const T* Selected(const QComboBox* combo) {
    return ElementAt<T>(combo, combo->currentIndex());
}

}  // namespace QorControl::Correction
