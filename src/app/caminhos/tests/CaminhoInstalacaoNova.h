#pragma once

#include "app/primeiro_dia/tests/InstalacaoNova.h"

namespace pellurix {

// A road a new user walks on a new installation: the demo's principal user logged on, every look-up opening its
// real window. A road sets up what else it needs in preparar() and undoes it in desfazer().
class CaminhoInstalacaoNova : public InstalacaoNova {
protected:
    void SetUp() final
    {
        InstalacaoNova::SetUp();
        if (HasFatalFailure())
            return;
        logon();
        consultas().abrirFormulariosRegistrados();
        preparar();
    }
    void TearDown() final
    {
        desfazer();
        InstalacaoNova::TearDown();
    }
    virtual void preparar() { }
    virtual void desfazer() { }
};

} // namespace pellurix
