#pragma once
// A panel over the entry form whose controls are built when it is first
// shown or asked for, so that the start-up builds none of what the nurse may
// never open. The panel itself, named and hidden, is there from the start.
#include <QFrame>

namespace carelog {

class FirstUsePanel : public QFrame {
public:
    // Builds the controls, once.
    void ensureBuilt();
    bool built() const { return built_; }
    // Showing the panel builds it first.
    void setVisible(bool visible) override;

protected:
    FirstUsePanel(QWidget* parent, const char* name);
    virtual void build() = 0;

private:
    bool built_ = false;
};

} // namespace carelog
