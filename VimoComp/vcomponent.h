#pragma once

// The part of a component's life that kit components share: the state flags
// (being loaded from a form description, being designed) and the Loaded step.
// A form builds a component, marks it as loading, sets its stored properties
// and then calls Loaded, so a component can skip work (recomputing its view
// on every size change, say) until all of its properties are in place.

enum TComponentStateFlag : unsigned {
    csLoading = 1,
    csDesigning = 2,
    csDestroying = 4,
};

class TvComponent
{
public:
    virtual ~TvComponent() = default;

    unsigned ComponentState() const { return m_state; }
    bool IsLoading() const { return m_state & csLoading; }
    bool IsDesigning() const { return m_state & csDesigning; }

    void BeginLoading() { m_state |= csLoading; }
    // Ends loading; components override it to finish their set-up and
    // call the inherited step first.
    virtual void Loaded() { m_state &= ~unsigned(csLoading); }

protected:
    void SetDesigning(bool value)
    {
        m_state = value ? (m_state | csDesigning) : (m_state & ~unsigned(csDesigning));
    }

private:
    unsigned m_state = 0;
};

// Builds a component the way a form description does: marks it as loading,
// lets setProperties fill its stored properties, then runs Loaded.
template <class Component, class Setter>
Component *LoadComponent(Component *component, Setter &&setProperties)
{
    component->BeginLoading();
    setProperties(*component);
    component->Loaded();
    return component;
}
