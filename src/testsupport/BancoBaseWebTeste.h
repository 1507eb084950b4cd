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

// The web base that kills its server right after a sale's header went in (once): the send meets a dead
// server in the middle of the sale.
class BaseRemotaQueMorre final : public remoto::BaseRemota {
public:
    BaseRemotaQueMorre(std::unique_ptr<remoto::BaseRemota> real, ServidorMariaDbTeste& servidor)
        : m_real(std::move(real))
        , m_servidor(servidor)
    {
    }
    bool conectar(QString& e) override { return m_real->conectar(e); }
    bool conectado() const override { return m_real->conectado(); }
    bool desconectar(QString& e) override { return m_real->desconectar(e); }
    bool iniciarTransacao(QString& e) override { return m_real->iniciarTransacao(e); }
    bool confirmarTransacao(QString& e) override { return m_real->confirmarTransacao(e); }
    void desfazerTransacao() override { m_real->desfazerTransacao(); }
    bool executar(const QString& sql, const QVariantList& v, QString& e) override
    {
        const bool ok = m_real->executar(sql, v, e);
        if (ok && sql.startsWith(QLatin1String("insert into VEN_BASIC")) && !m_matou) {
            m_matou = true;
            m_servidor.matar();
        }
        return ok;
    }
    bool consultar(const QString& sql, const QVariantList& v, remoto::LinhasRemotas& l, QString& e) override
    {
        return m_real->consultar(sql, v, l, e);
    }
    bool matou() const { return m_matou; }

private:
    std::unique_ptr<remoto::BaseRemota> m_real;
    ServidorMariaDbTeste& m_servidor;
    bool m_matou = false;
};

} // namespace pellurix
