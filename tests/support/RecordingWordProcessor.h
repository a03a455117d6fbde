// A word processor for tests that records every call with its values, and can refuse to start or fail a call.
#pragma once

#include "sheets/WordProcessor.h"

#include <QStringList>

class RecordingWordProcessor : public WordProcessor
{
public:
    bool start() override;
    bool openDocument(const QString &fileName) override;
    bool setPageMargin(PageSide side, double points) override;
    bool setViewType(ViewType type) override;
    bool autoFitTable(AutoFit behaviour) override;
    bool selectCell(int row, int column) override;
    bool setSelectionBold(bool bold) override;
    bool insertRowsAbove() override;
    bool setCellBorder(int row, int column, Border border, LineStyle style) override;
    bool insertBreak(BreakType type) override;
    bool setVisible(bool visible) override;
    QString errorText() const override { return failureText; }

    // Every call after start, as "name(values)": "selectCell(9, 2)", "setPageMargin(left, 30)".
    QStringList calls;
    bool started = false;
    // start() answers this.
    bool canStart = true;
    // The call with this number (0 for the first after start) fails with failureText.
    int failAtCall = -1;
    QString failureText = QStringLiteral("Der Formatierer ist ausgefallen.");

private:
    bool record(const QString &call);
};
