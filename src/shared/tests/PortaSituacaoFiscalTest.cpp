#include "shared/tests/FontesDoPrograma.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// A note's fiscal status has one door per family: the NF-e and NFC-e status through Grava_Status_NF, the NFS-e
// record's through the driver that stores the municipality's answers. No other source writes it, nor the highest
// authorised unit values that follow it.
namespace pellurix {
namespace {

// The statements a source writes: its string literals joined in order (adjacent pieces of one statement meet),
// upper-cased; the code itself beside them, for the generic writers that take a column by name.
struct Fonte {
    QString literais;
    QString codigo;
};

Fonte fonteDe(const QString& codigo)
{
    Fonte fonte;
    fonte.codigo = codigo;
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    for (auto it = literal.globalMatch(fonte.codigo); it.hasNext();)
        fonte.literais += it.next().captured(1);
    fonte.literais = fonte.literais.toUpper();
    return fonte;
}

Fonte lerFonte(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? fonteDe(QString::fromUtf8(f.readAll())) : Fonte {};
}

// The writes of `colunas` of `tabela` a source holds: an UPDATE whose SET names one of them, an INSERT whose column
// list does, or a generic writer (AlteraRegistro, a column-value list) given one of them by name.
QStringList escritas(const Fonte& f, const QString& tabela, const QStringList& colunas)
{
    QStringList achadas;
    const QString alguma = QStringLiteral("(?:") + colunas.join(QLatin1Char('|')) + QLatin1Char(')');
    const QRegularExpression update(QStringLiteral(R"(UPDATE\s+%1\s+SET\b(.*?)\bWHERE\b)").arg(tabela),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression naLista(QStringLiteral(R"(\b%1\s*=)").arg(alguma));
    for (auto it = update.globalMatch(f.literais); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).contains(naLista))
            achadas << m.captured(0).left(120);
    }
    const QRegularExpression insert(
        QStringLiteral(R"(INSERT\s+INTO\s+%1\s*\(([^)]*)\))").arg(tabela), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = insert.globalMatch(f.literais); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).contains(QRegularExpression(QStringLiteral(R"(\b%1\b)").arg(alguma))))
            achadas << m.captured(0).left(120);
    }
    const QRegularExpression generico(QStringLiteral(
        R"((?:AlteraRegistro|InsereRegisto)\s*\((?:[^;]|\n)*?"%1"|\{\s*"%1"\s*,)")
                                          .arg(alguma));
    for (auto it = generico.globalMatch(f.codigo); it.hasNext();)
        achadas << it.next().captured(0).left(120);
    return achadas;
}

TEST(PortaSituacaoFiscal, SoAPortaDeCadaFamiliaGravaOStatusDaNota)
{
    struct Familia {
        const char* tabela;
        QStringList colunas;
        QStringList portas; // the files allowed to write them
    };
    const Familia familias[] = {
        { "VEN_NF", { QStringLiteral("STATUS_NF") }, { QStringLiteral("shared/fiscal/SituacaoNF.cpp") } },
        { "VEN_NFS_T1", { QStringLiteral("STATUS_T1C44"), QStringLiteral("CSTAT_T1C43") },
            { QStringLiteral("nfse/RetornoNFSe.cpp") } },
        // The highest authorised unit values follow the authorisations: kept by the routine both doors call.
        { "VALOR_UNITARIO_AUTORIZADO", { QStringLiteral("VALOR_AUTORIZADO") },
            { QStringLiteral("shared/estoque/LimitesValorUnitario.cpp") } },
    };
    QStringList fora;
    int lidos = 0;
    for (const QString& caminho : teste::fontesDoPrograma()) {
        ++lidos;
        const Fonte fonte = lerFonte(caminho);
        for (const Familia& familia : familias) {
            if (std::any_of(familia.portas.cbegin(), familia.portas.cend(),
                    [&](const QString& porta) { return caminho.endsWith(porta); }))
                continue;
            for (const QString& escrita : escritas(fonte, QLatin1String(familia.tabela), familia.colunas))
                fora << caminho.mid(caminho.indexOf(QLatin1String("/src/")) + 5) + QStringLiteral(": ") + escrita;
        }
    }
    EXPECT_GT(lidos, 1000);
    EXPECT_TRUE(fora.isEmpty()) << fora.join(QLatin1Char('\n')).toStdString();
}

// The check finds each form of write it looks for, so a pass above means something.
TEST(PortaSituacaoFiscal, ReconheceCadaFormaDeEscrita)
{
    const struct {
        const char* codigo;
        bool escreve;
    } casos[] = {
        { R"c(RodaSqlGenerico(QStringLiteral("UPDATE VEN_NF SET OBS1 = ?, STATUS_NF = ? WHERE CHAVE_TABELA = ?"), u);)c",
            true },
        { R"c(x("update VEN_NF set NFE_ENVIADA = 'A', " "status_nf = NULLIF(STATUS_NF, '103') where CHAVE_TABELA = ?");)c",
            true },
        { R"c(AlteraRegistro(QStringLiteral("VEN_NF"), QStringLiteral("STATUS_NF"), QStringLiteral("102"), c, u);)c",
            true },
        { R"c(campos.append({ { "NAT_OPERACAO", 1 }, { "STATUS_NF", "102" } });)c", true },
        { R"c(x("INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (?, ?)");)c", true },
        { R"c(x("UPDATE VEN_NF SET CHAVE_NFE = ? WHERE CHAVE_TABELA = ? AND STATUS_NF = '100'");)c", false },
        { R"c(x("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"); MostraCampo_Txt(a, b, c, "STATUS_NF");)c",
            false },
    };
    for (const auto& c : casos) {
        const Fonte f = fonteDe(QString::fromUtf8(c.codigo));
        EXPECT_EQ(!escritas(f, QStringLiteral("VEN_NF"), { QStringLiteral("STATUS_NF") }).isEmpty(), c.escreve)
            << c.codigo;
    }
}

} // namespace
} // namespace pellurix
