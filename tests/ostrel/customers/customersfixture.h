// Helpers the customers area's window tests share.
#pragma once

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"

#include <QString>
#include <gtest/gtest.h>

// The record window of class T that the application shows for key, checked to hold that
// record: the key field of its dataset data holds key.
template <typename T>
T* LocateRecordWindow(int key, TDataSet* T::*data, const char* keyField)
{
    auto* form = qobject_cast<T*>(TApplicationContext::Instance().MDILocate(QString::fromLatin1(T::staticMetaObject.className()), key));
    EXPECT_TRUE(form);
    if (form)
        EXPECT_EQ((form->*data)->FieldByName(QString::fromLatin1(keyField))->AsInteger(), key);
    return form;
}
