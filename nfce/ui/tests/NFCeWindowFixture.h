#pragma once
// The shop of nfce/tests with the console's window: DANFCe prints taken by
// a stand-in spooler, the day of the run, and the window closed at the end.

#include "NFCeIssueFixture.h"

#include "nfce/ui/TfrmListaNFCe.h"

#include <QDate>
#include <QStringList>

#include <memory>

class NFCeWindowTest : public NFCeIssue {
protected:
    void SetUp() override
    {
        NFCeIssue::SetUp();
        if (HasFatalFailure())
            return;
        m_console->spool = [](const QStringList&) { return true; };
        m_day = QDate::currentDate();
    }
    void TearDown() override
    {
        m_window.reset();
        NFCeIssue::TearDown();
    }

    std::unique_ptr<nfceui::TfrmListaNFCe> m_window;
    QDate m_day;
};
