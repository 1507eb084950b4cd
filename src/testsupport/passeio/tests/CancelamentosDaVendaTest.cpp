#include "testsupport/passeio/RotinasDasFontes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A sale leaves the till through one routine: whatever screen cancels a sales document (the order, its NFC-e, NF-e or
// NFS-e, its coupon), the routine that marks it cancelled, or the one that calls it, also calls the till's door
// (Devolve_Venda_Cancelada, or Estorna_Venda_No_Caixa inside it), which keeps a closed shift as it closed. The sources
// are read by patterns (RotinasDasFontes.h): a routine cancels a document when its texts set VEN_BASIC's CANCELADO to
// 'S' (an UPDATE, or the column and the value handed to AlteraRegistro or AlteraCabecalho).
namespace pellurix {
namespace {

using passeio::fontes::Fontes;
using passeio::fontes::Rotina;

struct Fora {
    const char* rotina;
    const char* motivo;
};

// The cancellations that give nothing back through a till, each with why.
const Fora kForaDoCaixa[] = {
    { "nfe/emission/CancelamentoNFe.cpp: Marca_NF_Cancelada",
        "an NF-e's own document holds no money of the till: the orders it was made of do, and their cancellation is "
        "the order's" },
};

bool doPrograma(const Rotina& r)
{
    return !r.arquivo.contains(QLatin1String("/tests/")) && !r.arquivo.startsWith(QLatin1String("testsupport/"));
}

bool cancelaDocumento(const Rotina& r)
{
    // In a statement's text; or the column and the value handed on together, as a write takes them (a read that
    // compares the column with "S" hands nothing on).
    static const QRegularExpression atualizacao(
        QStringLiteral("UPDATE\\s+VEN_BASIC\\s+SET\\s+([^']*'[^']*'\\s*,\\s*)*CANCELADO\\s*=\\s*'S'"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression valor(
        QStringLiteral("\"CANCELADO\"\\)?\\s*,\\s*(\"\\d+\"\\s*,\\s*)?QStringLiteral\\(\"S\"\\)"));
    return atualizacao.match(r.textos).hasMatch() || valor.match(r.original).hasMatch();
}

// The routines of the program that cancel a sales document without the till's door, by description.
QStringList cancelamentosSemOCaixa(const Fontes& fontes)
{
    const QList<Rotina>& rotinas = fontes.rotinas();
    QList<int> portas;
    for (qsizetype i = 0; i < rotinas.size(); ++i) {
        const Rotina& r = rotinas.at(i);
        if (r.classe.isEmpty()
            && (r.nome == QLatin1String("Devolve_Venda_Cancelada")
                || r.nome == QLatin1String("Estorna_Venda_No_Caixa")))
            portas << int(i);
    }
    const auto passaPelaPorta = [&](int i) {
        const QHash<int, int> alcancadas = fontes.alcancadas({ i });
        return std::any_of(portas.cbegin(), portas.cend(), [&](int p) { return alcancadas.contains(p); });
    };
    QStringList fora;
    for (const Fora& f : kForaDoCaixa)
        fora << QString::fromUtf8(f.rotina);
    QStringList sem;
    for (qsizetype i = 0; i < rotinas.size(); ++i) {
        const Rotina& r = rotinas.at(i);
        if (!doPrograma(r) || !cancelaDocumento(r) || fora.contains(r.descricao()) || passaPelaPorta(int(i)))
            continue;
        // The door may be called beside it, by the routine that calls it within the same unit.
        bool pelaQueChama = false;
        for (qsizetype j = 0; j < rotinas.size() && !pelaQueChama; ++j)
            pelaQueChama = rotinas.at(j).nomeadas.contains(int(i)) && passaPelaPorta(int(j));
        if (!pelaQueChama)
            sem << r.descricao();
    }
    return sem;
}

TEST(CancelamentosDaVenda, TodoCancelamentoPassaPeloCaixaOuEListadoComMotivo)
{
    const Fontes fontes(QStringLiteral(PELLURIX_FONTES));
    EXPECT_EQ(cancelamentosSemOCaixa(fontes), QStringList());
    // The list out of the till names routines that exist and cancel.
    for (const Fora& f : kForaDoCaixa) {
        const auto& rotinas = fontes.rotinas();
        EXPECT_TRUE(std::any_of(rotinas.cbegin(), rotinas.cend(), [&](const Rotina& r) {
            return r.descricao() == QString::fromUtf8(f.rotina) && cancelaDocumento(r);
        })) << f.rotina;
    }
}

TEST(CancelamentosDaVenda, LeituraNumaArvorePequena)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QDir().mkpath(pasta.filePath(QStringLiteral("vendas")));
    QFile f(pasta.filePath(QStringLiteral("vendas/Cancelamentos.cpp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"fonte(
namespace pellurix {
void Devolve_Venda_Cancelada(qint64 chave, const QString& numero, TDescTransacao& t) { Executa_SQL_Comando(
    QStringLiteral("INSERT INTO CAIXA (VALOR) VALUES (1)"), t); }
namespace {
void marcar(int chave, TDescTransacao& t)
{
    AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("CANCELADO"), QStringLiteral("S"), daChave(chave), t);
}
} // namespace
void Cancela_Pelo_Caixa(int chave)
{
    UnidadeDeTrabalho u;
    Devolve_Venda_Cancelada(chave, {}, u);
    marcar(chave, u);
    u.commit();
}
void Cancela_Cupom(int chave)
{
    UnidadeDeTrabalho u;
    Executa_SQL_Comando(QStringLiteral("UPDATE VEN_BASIC SET RECEBIDO = 'N', CANCELADO = 'S' WHERE CHAVE_TABELA = ?"),
        u, { chave });
    u.commit();
}
void Reabre_Venda(int chave, TDescTransacao& t)
{
    AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("CANCELADO"), QStringLiteral("N"), daChave(chave), t);
}
}
)fonte");
    f.close();
    EXPECT_EQ(cancelamentosSemOCaixa(Fontes(pasta.path())),
        QStringList { QStringLiteral("vendas/Cancelamentos.cpp: "
                                     "Cancela_Cupom") });
}

} // namespace
} // namespace pellurix
