#pragma once

#include "finance/receivables_payables/boletos/ExecucaoRemessa.h"
#include "shared/core/Erros.h"
#include "testsupport/AmbienteTeste.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace pellurix::teste_remessa {

// A field as the bank's layout table gives it: positions, type ('N' zero-filled on the left, 'T' blank-filled
// on the right) and the content before filling (nullptr: any content of the type).
struct CampoEsperado {
    int de;
    int ate;
    char tipo;
    const char* valor;
};
using TabelaEsperada = std::vector<CampoEsperado>;

// Checks a table against itself (fields from 1 to the width, no gap or overlap) and the line field by
// field; the failures name the record and the positions.
void conferirLinha(const QString& linha, const TabelaEsperada& tabela, int largura, const std::string& registro);

// The file's bytes as lines: every line ended by CR LF, no 0x1A, each byte printable ASCII.
QStringList linhasDoArquivo(const QByteArray& bytes, int largura);

// Check digits computed here from the banks' rules, apart from the program's routines.
char dvBradesco(const std::string& carteira2, const std::string& numero11);
char dvSafra(const std::string& numero8);

// The slip form's steps with a failure that the test injects at one step.
class PassosTeste : public PassosRemessa {
public:
    std::optional<PassoRemessa> falharEm;
    std::function<void()> aoMarcar;
    void passo(PassoRemessa p, int, int) override
    {
        if (falharEm && *falharEm == p)
            throw Erro(QStringLiteral("falha injetada"));
    }
    void marcaFaturado(const BoletoRemessa& b, const QString& banco, TDescTransacao& t) override
    {
        if (aoMarcar)
            aoMarcar();
        PassosRemessa::marcaFaturado(b, banco, t);
    }
};

// The demo database with the three banks, two clients, four open receivables and every bank's settings.
class RemessaBanco : public BancoTeste {
protected:
    void SetUp() override;
    void TearDown() override;
    // The banks, clients, receivables (ORDEM 1 to `receber`) and settings, on the connection open now.
    void prepararDados(int receber = 4);
    void config(const char* chave, const QString& valor);
    BoletoRemessa boleto(qint64 ordem, int cliente) const;
    // A run of the bank over the receivables, the success or error box answered.
    ResultadoRemessa gerar(const QString& banco, const QList<qint64>& ordens, PassosRemessa& passos);
    QByteArray ler(const QString& banco, const QString& nome) const;
    QStringList arquivosNaPasta(const QString& banco) const;
    QString valor(const QString& sql) const;
};

} // namespace pellurix::teste_remessa
