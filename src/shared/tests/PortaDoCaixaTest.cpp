#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The till's money has one door. A source that checks the register day open (Verifica_Caixa_Aberto) and writes
// in a unit of work of its own takes that day inside the unit through LancamentoNoCaixa (or
// Toma_Dia_Caixa_Aberto, the closing's); a screen that only checks writes nothing itself, and the routine it
// saves through takes the day.
namespace pellurix {
namespace {

const QString kRaiz = QStringLiteral(PELLURIX_FONTES) + QLatin1Char('/');

QString lerFonte(const QString& relativo)
{
    QFile f(kRaiz + relativo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool confereODia(const QString& fonte)
{
    static const QRegularExpression chamada(QStringLiteral("\\bVerifica_Caixa_Aberto\\s*\\("));
    return chamada.match(fonte).hasMatch();
}

bool abreUnidade(const QString& fonte)
{
    static const QRegularExpression escrita(QStringLiteral(
        "\\b(UnidadeDeTrabalho|Executa_Unidade_De_Trabalho|Com_Contas_Travadas|Em_Unidade_Disputada|Executa_Acao_OS|"
        "InsereRegisto|AlteraRegistro|ExcluiRegistro|Executa_SQL_Comando|Altera_Se_Na_Situacao)\\b"));
    return escrita.match(fonte).hasMatch();
}

// The day taken: a LancamentoNoCaixa of the source asked for it (tomar), or the closing's own take.
bool tomaODia(const QString& fonte)
{
    if (fonte.contains(QRegularExpression(QStringLiteral("\\bToma_Dia_Caixa_Aberto\\s*\\("))))
        return true;
    if (fonte.contains(QRegularExpression(QStringLiteral("\\bLancamentoNoCaixa\\s*\\([^;]*\\)\\s*\\.\\s*tomar\\s*\\("))))
        return true;
    static const QRegularExpression declarada(
        QStringLiteral("\\bLancamentoNoCaixa\\s*>?\\s*&?\\s+(\\w+)\\s*[=({;,)]"));
    for (auto m = declarada.globalMatch(fonte); m.hasNext();) {
        const QString nome = m.next().captured(1);
        if (fonte.contains(QRegularExpression(QStringLiteral("\\b%1\\s*(\\.|->)\\s*tomar\\s*\\(").arg(nome))))
            return true;
    }
    return false;
}

// Every source outside the tests and the register's own routines that checks the day.
QStringList fontesQueConferem(int& lidas)
{
    QStringList fontes;
    QDirIterator it(kRaiz, { QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = caminho.mid(kRaiz.size());
        if (relativo.contains(QLatin1String("/tests/")) || relativo.startsWith(QLatin1String("testsupport/"))
            || relativo.startsWith(QLatin1String("shared/caixa/")))
            continue;
        ++lidas;
        if (confereODia(lerFonte(relativo)))
            fontes << relativo;
    }
    return fontes;
}

TEST(PortaDoCaixa, QuemConfereODiaEGravaTomaODiaNaUnidade)
{
    int lidas = 0;
    const QStringList fontes = fontesQueConferem(lidas);
    EXPECT_GT(lidas, 500);
    QStringList semPorta;
    for (const QString& f : fontes) {
        const QString fonte = lerFonte(f);
        if (abreUnidade(fonte) && !tomaODia(fonte))
            semPorta << f;
    }
    EXPECT_TRUE(semPorta.isEmpty()) << "check the day, write, and never take it:\n"
                                    << semPorta.join(QLatin1Char('\n')).toStdString();
}

// The sources that checked the register before their question and then wrote without the day, and the screens
// that only check before a routine of another source writes: each one named, so none drops out of the scan
// above unnoticed (renamed, or its check moved away from its write).
TEST(PortaDoCaixa, OsQueSoConferiamTomamODia)
{
    struct Fonte {
        const char* caminho;
        const char* gravaPor; // null: the source writes in its own units of work
    };
    const Fonte fontes[] = {
        { "sales/orders/gravacao/GravaPedido.cpp", nullptr },
        { "sales/orders/salvos/AlteraPedido.cpp", nullptr },
        { "sales/orders/salvos/CancelaDocumento.cpp", nullptr },
        { "sales/consultation/QuitacaoVenda.cpp", nullptr },
        { "sales/tables/FechamentoMesa.cpp", nullptr },
        { "finance/cash/RecebimentoCaixa.cpp", nullptr },
        { "finance/cash/ChequeDevolvido.cpp", nullptr },
        { "finance/cash/ChequePre.cpp", nullptr },
        { "finance/cash/MovimentoBancario.cpp", nullptr },
        { "finance/receivables_payables/CadastroDuplicataReceber.cpp", nullptr },
        { "finance/receivables_payables/CancelaBaixaDuplicata.cpp", nullptr },
        { "services/CicloOSFechamento.cpp", nullptr },
        { "services/FechaOS.cpp", nullptr },
        { "services/GravacaoOS.cpp", nullptr },
        { "finance/cash/forms/TF_Caixa_Lancamentos.cpp", "finance/cash/MovimentoCaixa.cpp" },
        { "finance/cash/forms/TF_LotesDeCartoes.cpp", "finance/cash/LotesCartao.cpp" },
        { "finance/cash/forms/TF_MovBanc.cpp", "finance/cash/MovimentoBancario.cpp" },
    };
    for (const Fonte& f : fontes) {
        const QString fonte = lerFonte(QString::fromLatin1(f.caminho));
        ASSERT_FALSE(fonte.isEmpty()) << f.caminho;
        EXPECT_TRUE(confereODia(fonte)) << f.caminho;
        if (!f.gravaPor) {
            EXPECT_TRUE(abreUnidade(fonte)) << f.caminho;
            EXPECT_TRUE(tomaODia(fonte)) << f.caminho;
            continue;
        }
        EXPECT_FALSE(abreUnidade(fonte)) << f.caminho << " writes itself";
        EXPECT_TRUE(tomaODia(lerFonte(QString::fromLatin1(f.gravaPor)))) << f.gravaPor;
    }
}

} // namespace
} // namespace pellurix
