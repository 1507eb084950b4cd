/*
 * Prepares the common ground of the listing tests: a fixed clock, a logged-in user and branch,
 * sample rows and a recorder in place of the real report output. BaseListagens::SetUp extends
 * BancoTeste and points the global session, printer source and output at test objects; what the
 * screens produce then appears in saidas. TearDown removes those objects before the base closes
 * down.
 */
#pragma once

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "reports/frame/forms/TelaRelatorio.h"
#include "reports/listings/forms/LayoutsListagens.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"
#include "testsupport/TextoPdf.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>

// The database, program folder, printers and recorded outputs every listing test starts from.
namespace pellurix::relatorios::teste {

using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

using ImpressorasDasListagens = ::pellurix::teste::ImpressoraHpLaser;

using SaidaListagensGravada = ::pellurix::teste::SaidaRelatorioGravadaComVia;

// The Python that reads BIFF8 workbooks (the system's, where Debian installs python3-xlrd); empty when none.
inline QString pythonComXlrd()
{
    for (const QString& candidato :
        { QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3")) }) {
        QProcess verifica;
        verifica.start(candidato, { QStringLiteral("-c"), QStringLiteral("import xlrd") });
        // waitForFinished also fails when the program cannot start, so a missing first candidate
        // leads on to the python3 found on the PATH.
        if (!candidato.isEmpty() && verifica.waitForFinished(30000) && verifica.exitCode() == 0)
            return candidato;
    }
    return {};
}

class BaseListagens : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure leaves only the base SetUp, not this one; without the return, the
        // inserts would run without a ready database.
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // The closing slash is needed because arquivoMatriz appends the folder name directly.
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        sessao().iCodigoUsuario = 1;
        sessao().iCodigoFilial = 1;
        registrarLayoutsListagens();
        definirFonteImpressoras(std::make_unique<ImpressorasDasListagens>());
        impressorasEmUso() = {};
        definirSaidaRelatorioGrafico(std::make_unique<SaidaListagensGravada>(saidas));
        executarSql({
            "insert into FUNCIONA (CODIGO, NOME, SENHA, FILIAL, LIMITE_VALE, SALARIO, CIDADE) values (20, 'ANA LIMA', "
            "'SEGREDO9', 1, 150.25, 2000.10, 'SANTOS')",
            "insert into FUNCIONA (CODIGO, NOME, SENHA, FILIAL, SALARIO) values (21, 'BRUNO ALVES', 'OUTRASENHA', 1, "
            "1000.05)",
            "insert into FORNECE (CODIGO, NOME, FANTASIA, CIDADE, CONTATO) values (10, 'ALFA PECAS', 'ALFA', "
            "'CAMPINAS', "
            "'JOSE')",
            "insert into FORNECE (CODIGO, NOME, FANTASIA) values (11, 'BETA LTDA', 'BETA')",
            "insert into FILIAIS (CODIGO, NOME, APELIDO, ATIVA) values (2, 'FILIAL DOIS', 'LOJA DOIS', 'S')",
        });
    }
    void TearDown() override
    {
        // The recorder was built on saidas, a member of this fixture, so it is dropped before the
        // fixture goes away.
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        impressorasEmUso() = {};
        BancoTeste::TearDown();
    }
    QString arquivoMatriz(const QString& nome) const
    {
        return plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Matriz\\") + nome);
    }
    static bool semPdftotext() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
    // Counts only rows with action 'C', so audit rows seeded with 'E', 'A' or 'I' do not disturb
    // the number.
    static int auditorias()
    {
        return valorSql(QStringLiteral("select count(*) from AUDITOR where ACAO = 'C'")).toInt();
    }
    QStringList saidas;
};

} // namespace pellurix::relatorios::teste
