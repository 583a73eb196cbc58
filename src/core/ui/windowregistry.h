// The record-window classes the application context can open, by class name. Each area's
// registerWindows() adds its classes from the program's main(); nothing registers itself.
//
//   void registerWindows() { TWindowRegistry::Register<TfrmOrdre>(); }
#pragma once

#include "core/ui/genericform.h"
#include "core/ui/genericframe.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>

class TfrmGenericMDIForm;

class TWindowRegistry {
public:
    // Makes a window with its creation steps run (CreateForm).
    using Factory = std::function<TfrmGenericMDIForm*()>;

    static void Register(const QString& className, Factory factory);
    template <typename T>
    static void Register()
    {
        Register(QString::fromLatin1(T::staticMetaObject.className()), [] { return CreateForm<T>(); });
    }
    static bool Contains(const QString& className);
    static QStringList ClassNames();
    // Raises when the class is not registered.
    static TfrmGenericMDIForm* Create(const QString& className);
};

// The dialog, report and statistics classes the main window's commands can run, by class
// name. The area that owns a class registers how it is run (made, shown modally or its
// Execute run, freed), given the window that owns it.
//
//   TDialogRegistry::Register("TfrmOnlineusers", [](QWidget* owner) { ... ShowModal() ... });
class TDialogRegistry {
public:
    using Runner = std::function<void(QWidget* owner)>;
    static void Register(const QString& className, Runner runner);
    // A dialog made owned by the window that runs the command, shown modally and freed.
    template <typename T>
    static void RegisterModal()
    {
        Register(QString::fromLatin1(T::staticMetaObject.className()), [](QWidget* owner) {
            std::unique_ptr<T> dialog(CreateForm<T>(owner));
            dialog->ShowModal();
        });
    }
    static bool Contains(const QString& className);
    static QStringList ClassNames();
    // Raises when the class is not registered.
    static void Run(const QString& className, QWidget* owner);
};

// Frames, dialogs and hidden helper windows made by class name: those one area makes for
// another (the caller drives one through the small interfaces of core/ui/partinterfaces.h,
// so neither area includes the other's headers), and every other frame and dialog class of
// an area, registered so that the self-check makes each one. The area that owns a class
// registers how one is made for an owner widget.
//
//   TPartRegistry::Register("TfraKundeVare", [](QWidget* owner) { return CreateFrame<TfraKundeVare>(owner); });
//   TPartRegistry::Register<TfraKalkyle>(); // made with its owner as parent
class TPartRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* owner)>;
    static void Register(const QString& className, Factory factory);
    template <typename T>
    static void Register()
    {
        Register(QString::fromLatin1(T::staticMetaObject.className()), [](QWidget* owner) -> QWidget* {
            if constexpr (std::is_base_of_v<TfraGeneric, T>)
                return CreateFrame<T>(owner);
            else
                return CreateForm<T>(owner);
        });
    }
    static bool Contains(const QString& className);
    static QStringList ClassNames();
    // Raises when the class is not registered.
    static QWidget* Create(const QString& className, QWidget* owner);
};
