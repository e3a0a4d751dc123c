// The models provided to the whole view tree. The root view makes a fresh AppScope on every whole-tree
// restart; widgets read it with AppScope::of(this) and ask it for a root model by type.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <typeindex>
#include <unordered_map>

class QWidget;

class AppScope : public QObject {
    Q_OBJECT
public:
    explicit AppScope(QObject* parent = nullptr);

    // The root model of type T, or nullptr when none was set. A model with a factory is created by it
    // when it is first read.
    template <typename T>
    T* model() const
    {
        return static_cast<T*>(modelOf(std::type_index(typeid(T))));
    }
    QObject* modelOf(std::type_index type) const;
    // Whether the model of `type` exists now (without creating it).
    bool hasCreated(std::type_index type) const;

    // Makes `create` the maker of the root model of type T, run on the first read; the scope owns what
    // it makes.
    template <typename T>
    void setFactory(std::function<T*()> create)
    {
        static_assert(std::is_base_of_v<QObject, T>, "root models are QObjects");
        factories_[std::type_index(typeid(T))] = [create] { return static_cast<QObject*>(create()); };
    }

    // Makes `model` the root model of type T; the scope takes ownership and deletes a model it replaces.
    template <typename T>
    void setModel(T* model)
    {
        static_assert(std::is_base_of_v<QObject, T>, "root models are QObjects");
        replaceModel(std::type_index(typeid(T)), model);
    }

    // The scope that provides `widget`: the nearest one owned by the widget or one of its ancestors,
    // else the one inside the widget's window (overlays sit beside the root view, not under it).
    static AppScope* of(const QWidget* widget);

private:
    void replaceModel(std::type_index type, QObject* model);

    mutable std::unordered_map<std::type_index, QPointer<QObject>> models_;
    std::unordered_map<std::type_index, std::function<QObject*()>> factories_;
};
