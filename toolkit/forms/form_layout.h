#pragma once

// The declared layout of a window: the window's own settings and, in order of
// creation, each control with its member, name, bounds and settings, the
// controls it is linked to and the handlers its events call. A window's
// constructor hands its layout to BuildForm:
//
//   BuildForm(*this, TFormLayout<TForm1>{
//       .Form = {u"Main"_s, {328, 262}, TBorderStyle::Sizeable},
//       .Controls = {
//           Control(&TForm1::Button1, u"Button1"_s, {232, 232, 89, 25})
//               .Caption(u"&Выход"_s)
//               .On(&TButton::OnClick, &TForm1::Button1Click),
//       }});
//
// Every control class with an `explicit X(QWidget *parent = nullptr)`
// constructor can be declared. Positions and sizes are device-independent
// pixels on the client area (or on the control given by Parent).

#include "declared_font.h"
#include "event_dispatch.h"
#include "form.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <concepts>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace kirilon {

struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// One control of a layout, whatever its class.
template <class TWindow>
struct TControlEntry {
    QString Name;
    std::function<QWidget *(TWindow &, QWidget *parent)> Create;
    std::function<QWidget *(TWindow &)> Parent; // empty: the window's client area
    std::vector<std::function<void(TWindow &)>> Settings;
    std::optional<int> TabOrder;
};

template <class TWindow>
struct TFormLayout {
    TFormDeclaration Form;
    std::vector<TControlEntry<TWindow>> Controls;
};

template <class TWindow>
using THandler = void (TWindow::*)();

// The declaration of one control, built by chaining its settings onto
// Control(...). Settings are applied once every control of the window exists,
// so a link may name a control declared later.
template <class TWindow, std::derived_from<QWidget> TControl>
class TControlDeclaration {
public:
    TControlDeclaration(TControl *TWindow::*member, QString name, TBounds bounds)
        : member_(member)
    {
        entry_.Name = std::move(name);
        entry_.Create = [member, bounds](TWindow &window, QWidget *parent) -> QWidget * {
            auto *control = new TControl(parent);
            control->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
            window.*member = control;
            return control;
        };
    }

    // The control's caption: its SetCaption, or Qt's setText.
    TControlDeclaration Caption(const QString &text) &&
    {
        return std::move(*this).Apply([text](TControl &control) {
            if constexpr (requires { control.SetCaption(text); })
                control.SetCaption(text);
            else
                control.setText(text);
        });
    }

    // Any value property: .Set(&TCheckBox::SetChecked, true).
    template <class TSetter, class TValue>
    TControlDeclaration Set(TSetter setter, TValue value) &&
    {
        return std::move(*this).Apply(
            [setter, value](TControl &control) { std::invoke(setter, control, value); });
    }

    // A link to another control of the window, handed to the setter as a
    // pointer: .Link(&TDirectoryListBox::SetFileList, &TForm1::FileListBox1).
    template <class TSetter, class TTarget>
    TControlDeclaration Link(TSetter setter, TTarget *TWindow::*target) &&
    {
        const auto member = member_;
        entry_.Settings.push_back([member, setter, target](TWindow &window) {
            std::invoke(setter, *(window.*member), window.*target);
        });
        return std::move(*this);
    }

    // Wires an event to a handler of the window. The event is a std::function
    // member of the control (&TButton::OnClick) or a setter that takes the
    // handler (&TFileListBox::SetOnDblClick): the control calls it through
    // DispatchEvent itself. Or it is a Qt signal of the control
    // (&QComboBox::activated), whose call is wrapped in DispatchEvent here.
    // The event's arguments are not passed on.
    template <class TEvent>
    TControlDeclaration On(TEvent event, THandler<TWindow> handler) &&
    {
        const auto member = member_;
        entry_.Settings.push_back([member, event, handler](TWindow &window) {
            TWindow *receiver = &window;
            TControl &control = *(window.*member);
            const auto call = [receiver, handler] { (receiver->*handler)(); };
            if constexpr (std::is_member_object_pointer_v<TEvent>)
                control.*event = call;
            else if constexpr (std::is_invocable_v<TEvent, TControl &, std::function<void()>>)
                std::invoke(event, control, std::function<void()>(call));
            else
                QObject::connect(&control, event, receiver, [call] { DispatchEvent(call); });
        });
        return std::move(*this);
    }

    // The name a screen reader gives a control whose caption does not say
    // what it is: a list, a selector, a bar, a picture.
    TControlDeclaration AccessibleName(const QString &name) &&
    {
        return std::move(*this).Apply([name](TControl &control) { control.setAccessibleName(name); });
    }

    // A font of its own instead of the window's.
    TControlDeclaration Font(const TFontDeclaration &font) &&
    {
        return std::move(*this).Apply([font](TControl &control) { ApplyFont(control, font); });
    }

    // The control's place in the tab order, counted from 0. Controls without
    // one go in declaration order, and each control with one is put at its
    // place among them, lowest place first.
    TControlDeclaration TabOrder(int position) &&
    {
        entry_.TabOrder = position;
        return std::move(*this);
    }

    // Whether Tab stops at the control; one that is no tab stop can still
    // take the focus by a click if its class lets it.
    TControlDeclaration TabStop(bool isTabStop) &&
    {
        return std::move(*this).Apply([isTabStop](TControl &control) {
            const int policy = control.focusPolicy();
            control.setFocusPolicy(Qt::FocusPolicy(isTabStop ? policy | Qt::TabFocus
                                                             : policy & ~Qt::TabFocus));
        });
    }

    // Places the control on another control of the window, declared earlier
    // (a panel); its bounds are then measured from that control's corner.
    template <class TParent>
    TControlDeclaration Parent(TParent *TWindow::*parent) &&
    {
        entry_.Parent = [parent](TWindow &window) -> QWidget * { return window.*parent; };
        return std::move(*this);
    }

    operator TControlEntry<TWindow>() && { return std::move(entry_); }

private:
    template <class TSetting>
    TControlDeclaration Apply(TSetting setting) &&
    {
        const auto member = member_;
        entry_.Settings.push_back(
            [member, setting](TWindow &window) { setting(*(window.*member)); });
        return std::move(*this);
    }

    TControl *TWindow::*member_;
    TControlEntry<TWindow> entry_;
};

template <class TWindow, std::derived_from<QWidget> TControl>
TControlDeclaration<TWindow, TControl> Control(TControl *TWindow::*member, QString name,
                                               TBounds bounds)
{
    return {member, std::move(name), bounds};
}

// The controls in the order Tab visits them.
std::vector<QWidget *> InTabOrder(const std::vector<QWidget *> &controls,
                                  const std::vector<std::optional<int>> &declaredPlaces);

// Builds the window from its layout: the window's settings, then every
// control in declaration order, then their settings, links and events, then
// the tab order.
template <std::derived_from<TForm> TWindow>
void BuildForm(TWindow &window, const TFormLayout<TWindow> &layout)
{
    window.ApplyDeclaration(layout.Form);

    std::vector<QWidget *> controls;
    std::vector<std::optional<int>> places;
    for (const auto &entry : layout.Controls) {
        QWidget *parent = entry.Parent ? entry.Parent(window) : window.ClientArea();
        if (!parent)
            throw std::logic_error("the parent of " + entry.Name.toStdString()
                                   + " must be declared before it");
        QWidget *control = entry.Create(window, parent);
        control->setObjectName(entry.Name);
        controls.push_back(control);
        places.push_back(entry.TabOrder);
    }
    for (const auto &entry : layout.Controls)
        for (const auto &setting : entry.Settings)
            setting(window);
    window.SetTabOrder(InTabOrder(controls, places));
}

} // namespace kirilon
