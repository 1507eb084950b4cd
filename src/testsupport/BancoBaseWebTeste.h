#pragma once

// A fresh database whose installation reads the firms' web base from a MariaDB server of the test's own;
// skipped where no server can run (failed under CI). The waits between remote tries do not wait.
#include "shared/core/Sessao.h"
#include "shared/remoto/BaseRemota.h"
#include "shared/remoto/RepeticaoMySQL.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ServidorMariaDbTeste.h"

namespace pellurix {

class BancoBaseWebTeste : public BancoTeste {
protected:
    // A fixture that adds its own rows returns first when this one skipped or failed.
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        PELLURIX_EXIGE_SERVIDOR_MARIADB();
        ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
        servidor.escreverConfigMySQL(sessao().sPastaSistema);
        sessao().sInstalacaoRemota = QStringLiteral("OK");
        remoto::definirBaseRemota(nullptr);
        remoto::definirEsperaRemota([](int) {});
    }
    void TearDown() override
    {
        remoto::definirEsperaRemota({});
        remoto::definirBaseRemota(nullptr);
        BancoTeste::TearDown();
    }
    static bool pronto() { return !IsSkipped() && !HasFatalFailure(); }

    ServidorMariaDbTeste servidor;
};

} // namespace pellurix
