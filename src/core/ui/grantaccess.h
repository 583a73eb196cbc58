// Role rights on windows: the rights rows of the login (TRightsRows) hide or lock the
// components of a window, dialog or frame. A row applies to the window whose class name
// equals its owner class (exactly, letter case included). By component name it finds the
// owned component of that name (letter case aside): a tab page is shown and enabled, a grid
// column shown and made editable, a frame (IGrantAccess) applies its own rows, a widget or
// action is enabled and shown. By data field (type 1) it reaches every bound widget whose
// field name contains the row's name (letter case aside) - edit boxes are shown and made
// read-only, other controls shown and enabled - and the grid columns whose field is named
// exactly so. Rows are applied in order, so the last row of an object wins. A grid view that
// makes its columns later (when its dataset opens) gets the owner's rows for them then, and
// a column the rights hide stays hidden whatever a stored layout says.
#pragma once

class QObject;

// A component that applies rights to itself when its owner's rows name it (frames).
class IGrantAccess {
public:
    virtual ~IGrantAccess() = default;
    virtual void GrantAccess() = 0;
};

class TGrantAccess {
public:
    // Applies the rows to the components owned by AComponent; always true. Errors of the
    // rights loader propagate to the window being shown.
    bool Execute(QObject* AComponent);
    // Applies AComponent's rows to part and the components it holds only: a part of the
    // window made after the rows were applied to the rest; its views' later columns get them
    // too.
    void ExecuteOnPart(QObject* AComponent, QObject* part);
};
