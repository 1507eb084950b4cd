#include "testsupport/passeio/RotinasDasFontes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>

// Every writer of the program is walked. A writer is a routine outside the tests that opens a unit of work (declares a
// UnidadeDeTrabalho or TransacaoAvulsa, calls Executa_Unidade_De_Trabalho, ConfigTransa, or any routine that opens one
// around work it is given: Com_Contas_Travadas, Em_Unidade_Disputada, Executa_Acao_OS, ...) and writes in it, itself or
// through routines that take its unit, a table of money, stock, notes, rights or documents' states. A road reaches a
// writer when one of the roads' routines (the routines that list the walk's roads, in estradas/; the workstation's
// start and the walk's end, see raizesDoPasseio) names it, directly or through the program's routines (and the test
// support's) that name it.
//
// The sources are read by patterns, not compiled (RotinasDasFontes.h): a write is an INSERT, UPDATE, DELETE or MERGE
// of the table in a text of the routine, or InsereRegisto/AlteraRegistro/ExcluiRegistro given its name (a text or a
// constant of the file); a stock write names the stock columns. Calls are matched by name, as RotinasDasFontes.h says:
// a routine called through a pointer the program registers at start, or a statement whose table is computed, is not
// seen; a member of a common name may be taken for another class's. So a writer the scan calls reached may be reached
// by another routine of its name, and one it misses may be walked: the lists below are read with that in mind.
namespace pellurix {
namespace {

using passeio::fontes::Fontes;
using passeio::fontes::Rotina;

const QStringList kTabelasVigiadas {
    // the till
    QStringLiteral("AB_CAIX"),
    QStringLiteral("CAIXA"),
    // the counter: sales, their plans and items, returns
    QStringLiteral("VEN_BASIC"),
    QStringLiteral("VEN_ITENS"),
    QStringLiteral("VEN_PLANO"),
    QStringLiteral("VEN_SERV"),
    QStringLiteral("VEN_GRADE"),
    QStringLiteral("TROCA"),
    QStringLiteral("TROCA_ITENS"),
    QStringLiteral("TROCA_PEDIDO"),
    // finance
    QStringLiteral("DUP_REC"),
    QStringLiteral("DUP_PAG"),
    QStringLiteral("DUP_PAG_TIPO_PGTO"),
    QStringLiteral("MOV_BANC"),
    QStringLiteral("CHEQ_PRE"),
    QStringLiteral("CHEQ_DEV"),
    QStringLiteral("LOTE_CART"),
    QStringLiteral("VALES_FUN"),
    // notes and their numbers
    QStringLiteral("VEN_NF"),
    QStringLiteral("VEN_NFS_T1"),
    QStringLiteral("NUMERACAO_DOC"),
    // stock and purchases (PRODUTOS and SUB_PRODUTO: their stock and average cost columns)
    QStringLiteral("PRODUTOS"),
    QStringLiteral("SUB_PRODUTO"),
    QStringLiteral("COM_BASIC"),
    QStringLiteral("COM_ITENS"),
    QStringLiteral("AJUST_EST"),
    QStringLiteral("AJUST_EST_EXCLUIDO"),
    QStringLiteral("MOV_ESTOQUE_DIA"),
    QStringLiteral("TRF_BASIC"),
    QStringLiteral("TRF_ITENS"),
    // rights and what they guard
    QStringLiteral("ACESSOS"),
    QStringLiteral("VALOR_UNITARIO_AUTORIZADO"),
};

struct Fora {
    const char* escritor;
    const char* motivo;
};

// The writers out of the walk, each with why. The one place they are named.
const Fora kForaDoPasseio[] = {
    { "registry/people_fiscal_finance/Filiais.cpp: Clona_Filial",
        "instalação: uma filial nova copiada de outra (configurações e acessos), uma vez na vida da loja" },
    { "shell/limpeza/LimpezaCompleta.cpp: Limpeza_Completa", "expurgo: apaga o movimento da loja para recomeçar" },
    { "shell/limpeza/LimpezaArquivos.cpp: LimpezaArquivos::limpar",
        "expurgo: apaga o movimento antigo, tabela por tabela (o bancário deixa sua soma); a loja do passeio não "
        "expurga" },
    { "registry/products/ComandosProduto.cpp: Exclui_Produto_Definitivo",
        "cadastro: apaga o produto para sempre; a loja do passeio vende os produtos que tem" },
    { "shared/vendas/Numeracao.cpp: sortearSobTrava",
        "nenhuma rotina do programa a chama (SequenciaDOC_VenBasic, quem a chama, só os testes chamam)" },
    { "shared/financeiro/ChequesPreDatados.cpp: Exclui_CheqPre_DaVenda", "nenhuma rotina do programa a chama" },
    { "services/FechaOS.cpp: Fecha_OS",
        "fechamento depois da NFC-e da O.S.: a oficina do passeio fica no DF, onde a NFC-e de serviços é proibida "
        "(ela emite NFS-e)" },
};

// What a routine writes itself.
std::set<QString> escritasProprias(const Rotina& r, const QString& textoDoArquivo)
{
    static const QString tabelas = kTabelasVigiadas.join(QLatin1Char('|'));
    static const QRegularExpression sql(
        QStringLiteral(
            "\\b(?:INSERT\\s+INTO|UPDATE\\s+OR\\s+INSERT\\s+INTO|UPDATE|DELETE\\s+FROM|MERGE\\s+INTO)\\s+(%1)\\b")
            .arg(tabelas),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression atualizaEstoque(
        QStringLiteral("\\bUPDATE\\s+(PRODUTOS|SUB_PRODUTO)\\s+SET\\b((?:(?!\\bWHERE\\b).)*)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression colunaDeEstoque(
        QStringLiteral("ESTOQUE_ATUAL|CUSTO_MEDIO|%\\d"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression generico(QStringLiteral(
        "\\b(?:InsereRegisto|AlteraRegistro|ExcluiRegistro)\\s*\\(\\s*(?:(?:QStringLiteral|QLatin1String|QString::"
        "fromLatin1)\\s*\\(\\s*)?(?:\"(\\w+)\"|([A-Za-z_]\\w*)\\s*,)"));
    std::set<QString> escritas;
    for (auto m = sql.globalMatch(r.textos); m.hasNext();) {
        const QString tabela = m.next().captured(1).toUpper();
        if (tabela != QLatin1String("PRODUTOS") && tabela != QLatin1String("SUB_PRODUTO"))
            escritas.insert(tabela);
    }
    for (auto m = atualizaEstoque.globalMatch(r.textos); m.hasNext();) {
        const auto achado = m.next();
        if (colunaDeEstoque.match(achado.captured(2)).hasMatch())
            escritas.insert(achado.captured(1).toUpper());
    }
    for (auto m = generico.globalMatch(r.original); m.hasNext();) {
        const auto achado = m.next();
        QString tabela = achado.captured(1);
        if (tabela.isEmpty()) {
            // A constant of the file: kTabela = "VEN_ITENS".
            const QRegularExpression constante(
                QStringLiteral("\\b%1\\s*(?:=|\\{|\\()\\s*(?:(?:QStringLiteral|QLatin1String)\\s*\\(\\s*)?\"(\\w+)\"")
                    .arg(achado.captured(2)));
            tabela = constante.match(textoDoArquivo).captured(1);
        }
        if (!kTabelasVigiadas.contains(tabela))
            continue;
        const bool estoque = tabela == QLatin1String("PRODUTOS") || tabela == QLatin1String("SUB_PRODUTO");
        if (!estoque || colunaDeEstoque.match(r.textos).hasMatch())
            escritas.insert(tabela);
    }
    return escritas;
}

bool abreUnidade(const Rotina& r)
{
    static const QRegularExpression unidade(QStringLiteral(
        "\\b(?:UnidadeDeTrabalho|TransacaoAvulsa)\\s*[A-Za-z_({>]|\\b(?:Executa_Unidade_De_Trabalho|ConfigTransa|"
        "ConfigTransaNovo)\\s*\\("));
    return unidade.match(r.corpo).hasMatch();
}

bool doPrograma(const Rotina& r)
{
    return !r.arquivo.startsWith(QLatin1String("testsupport/"));
}

struct Escritores {
    std::map<QString, std::set<QString>> tabelas; // writer -> what it writes
    std::map<QString, int> indice; // writer -> a routine of that description
    // Routine -> table -> the routine it writes that table through (itself when it writes it in its own text).
    QHash<int, QHash<QString, int>> porOnde;
};

// The writers: routines of the program that open a unit and write in it, themselves or through routines that open
// none (they take the caller's unit).
Escritores escritoresDoPrograma(const Fontes& fontes)
{
    const QList<Rotina>& rotinas = fontes.rotinas();
    const qsizetype n = rotinas.size();
    QList<std::set<QString>> escreve(n);
    QList<bool> abre(n);
    for (qsizetype i = 0; i < n; ++i) {
        const Rotina& r = rotinas.at(i);
        if (!doPrograma(r))
            continue;
        escreve[i] = escritasProprias(r, fontes.texto(r.arquivo));
        abre[i] = abreUnidade(r);
    }
    Escritores e;
    const auto propagar = [&] {
        QList<std::set<QString>> total = escreve;
        e.porOnde.clear();
        for (bool mudou = true; mudou;) {
            mudou = false;
            for (qsizetype i = 0; i < n; ++i) {
                for (int j : rotinas.at(i).nomeadas) {
                    if (abre[j])
                        continue;
                    for (const QString& t : total[j]) {
                        if (total[i].insert(t).second) {
                            mudou = true;
                            e.porOnde[int(i)].insert(t, j);
                        }
                    }
                }
            }
        }
        return total;
    };
    // A routine that opens a unit around the work it is given and writes nothing in its own text opens it for its
    // caller; so does one that hands its work to such a routine.
    QList<bool> executora(n);
    for (bool mudou = true; mudou;) {
        mudou = false;
        for (qsizetype i = 0; i < n; ++i) {
            if (executora[i] || !rotinas.at(i).recebeTrabalho || !escreve[i].empty() || !doPrograma(rotinas.at(i)))
                continue;
            const auto nomeadas = rotinas.at(i).nomeadas;
            if (abre[i] || std::any_of(nomeadas.cbegin(), nomeadas.cend(), [&](int j) { return executora[j]; }))
                executora[i] = mudou = true;
        }
    }
    for (qsizetype i = 0; i < n; ++i) {
        for (int j : rotinas.at(i).nomeadas)
            if (executora[j] && doPrograma(rotinas.at(i)))
                abre[i] = true;
    }
    const QList<std::set<QString>> total = propagar();
    for (qsizetype i = 0; i < n; ++i) {
        if (!abre[i] || total[i].empty() || !doPrograma(rotinas.at(i)))
            continue;
        const QString escritor = rotinas.at(i).descricao();
        e.tabelas[escritor].insert(total[i].cbegin(), total[i].cend());
        e.indice.emplace(escritor, int(i));
    }
    return e;
}

// The roads' roots: the routines that list the walk's roads (in estradas/), and `outras`, given by description.
QList<int> raizesDoPasseio(const Fontes& fontes, const QStringList& outras)
{
    static const QRegularExpression lista(QStringLiteral("QList<Estrada>\\s+(\\w+)\\s*\\("));
    const QString estradas = QStringLiteral("testsupport/passeio/estradas/");
    QList<int> raizes;
    for (qsizetype i = 0; i < fontes.rotinas().size(); ++i) {
        const Rotina& r = fontes.rotinas().at(i);
        bool raiz = outras.contains(r.descricao());
        if (r.arquivo.startsWith(estradas) && r.arquivo.endsWith(QLatin1String(".cpp")))
            for (auto m = lista.globalMatch(fontes.texto(r.arquivo)); m.hasNext() && !raiz;)
                raiz = m.next().captured(1) == r.nome;
        if (raiz)
            raizes << int(i);
    }
    return raizes;
}

// Besides the road lists: the workstation's start, which installs what the windows install for the routines the roads
// call (the consultation's fiscal buttons, the NF-e's emission), and the end of every walk, which settles the notes of
// unknown fate through the program's consultations.
const QStringList kOutrasRaizes { QStringLiteral(
                                      "testsupport/passeio/CenarioPasseio.cpp: CenarioPasseio::estacaoDoPasseio"),
    QStringLiteral("testsupport/passeio/estradas/EstradasNotas.cpp: acertarNotasIncertas") };

// Each writer and whether a road reaches it.
std::map<QString, bool> alcanceDosEscritores(const Fontes& fontes, const QStringList& outrasRaizes)
{
    const Escritores escritores = escritoresDoPrograma(fontes);
    const QHash<int, int> alcancadas = fontes.alcancadas(raizesDoPasseio(fontes, outrasRaizes));
    std::map<QString, bool> alcance;
    for (const auto& [escritor, indice] : escritores.indice)
        alcance[escritor] = alcancadas.contains(indice);
    return alcance;
}

QString caminho(const Fontes& fontes, const QHash<int, int>& quem, int indice)
{
    QStringList passos;
    for (int i = indice; i >= 0; i = quem.value(i, -1))
        passos << fontes.rotinas().at(i).nome;
    return passos.join(QStringLiteral(" <- "));
}

// Why a routine (PELLURIX_ESCRITOR="arquivo: Classe::nome", or "*" for every writer) counts as a writer and how far the
// roads reach it: the routines each table is written through, and the roads' path to it.
void explicar(
    const Fontes& fontes, const Escritores& escritores, const QHash<int, int>& alcancadas, const QString& qual)
{
    for (qsizetype i = 0; i < fontes.rotinas().size(); ++i) {
        const QString descricao = fontes.rotinas().at(i).descricao();
        if (qual == QLatin1String("*") ? !escritores.indice.count(descricao) : descricao != qual)
            continue;
        std::cout << descricao.toStdString() << "\n";
        const QHash<QString, int> porOnde = escritores.porOnde.value(int(i));
        for (auto it = porOnde.cbegin(); it != porOnde.cend(); ++it) {
            QStringList via;
            for (int j = it.value(); j >= 0; j = escritores.porOnde.value(j).value(it.key(), -1))
                via << fontes.rotinas().at(j).descricao();
            std::cout << "  " << it.key().toStdString() << " por " << via.join(QStringLiteral(" > ")).toStdString()
                      << "\n";
        }
        std::cout << "  "
                  << (alcancadas.contains(int(i)) ? caminho(fontes, alcancadas, int(i))
                                                  : QStringLiteral("não alcançada"))
                         .toStdString()
                  << "\n";
    }
}

TEST(EscritoresDoPasseio, TodoEscritorEAlcancadoPorUmaEstradaOuListadoComMotivo)
{
    const Fontes fontes(QStringLiteral(PELLURIX_FONTES));
    const Escritores escritores = escritoresDoPrograma(fontes);
    const QList<int> raizes = raizesDoPasseio(fontes, kOutrasRaizes);
    const QHash<int, int> alcancadas = fontes.alcancadas(raizes);
    if (const QString qual = qEnvironmentVariable("PELLURIX_ESCRITOR"); !qual.isEmpty())
        explicar(fontes, escritores, alcancadas, qual);
    // A scan that finds nothing proves nothing.
    ASSERT_GT(fontes.arquivos(), 1000);
    ASSERT_GE(raizes.size(), 8 + kOutrasRaizes.size());
    for (const QString& outra : kOutrasRaizes) {
        const bool achada = std::any_of(
            raizes.cbegin(), raizes.cend(), [&](int i) { return fontes.rotinas().at(i).descricao() == outra; });
        EXPECT_TRUE(achada) << "raiz do passeio não encontrada: " << outra.toStdString();
    }
    ASSERT_GT(escritores.tabelas.size(), 80u);
    for (const char* conhecido : { "finance/cash/MovimentoCaixa.cpp: Grava_Lancamento_Caixa",
             "shared/caixa/AberturaCaixa.cpp: Abre_Caixa", "purchases/GravacaoCompra.cpp: Grava_Compra" })
        EXPECT_TRUE(escritores.tabelas.count(QString::fromLatin1(conhecido))) << conhecido;

    std::map<QString, QString> fora;
    for (const Fora& f : kForaDoPasseio)
        if (*f.escritor)
            fora.emplace(QString::fromLatin1(f.escritor), QString::fromLatin1(f.motivo));

    int alcancados = 0;
    QStringList semEstrada, jaAlcancados, naoSaoEscritores;
    for (const auto& [escritor, tabelas] : escritores.tabelas) {
        const int indice = escritores.indice.at(escritor);
        const QString oQue = QStringList(tabelas.cbegin(), tabelas.cend()).join(QLatin1Char(','));
        if (alcancadas.contains(indice)) {
            ++alcancados;
            if (fora.count(escritor))
                jaAlcancados << QStringLiteral("%1 (%2)").arg(escritor, caminho(fontes, alcancadas, indice));
            continue;
        }
        if (!fora.count(escritor))
            semEstrada << QStringLiteral("%1 [%2]").arg(escritor, oQue);
    }
    for (const auto& [escritor, motivo] : fora)
        if (!escritores.tabelas.count(escritor))
            naoSaoEscritores << escritor;

    std::cout << escritores.tabelas.size() << " escritores em " << fontes.rotinas().size() << " rotinas de "
              << fontes.arquivos() << " arquivos: " << alcancados << " alcançados pelas estradas, " << fora.size()
              << " fora do passeio\n";
    EXPECT_TRUE(semEstrada.isEmpty()) << "escritores que nenhuma estrada alcança e nenhuma lista nomeia (dê-lhes uma "
                                         "estrada, ou um motivo em kForaDoPasseio):\n"
                                      << semEstrada.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(jaAlcancados.isEmpty()) << "escritores fora do passeio que uma estrada já alcança (tire-os da lista):\n"
                                        << jaAlcancados.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(naoSaoEscritores.isEmpty()) << "nomes das listas que não são escritores (renomeados ou removidos?):\n"
                                            << naoSaoEscritores.join(QLatin1Char('\n')).toStdString();
}

// The scan's reading on a small tree: a writer through a door that takes its unit, one through a routine that opens
// the unit around the work it is given (its table a constant of the file), one no road names; a routine that writes
// outside any unit, one that opens a unit to read, one that changes a product but not its stock, and the runner itself
// are no writers. A name that is a local routine of another file, or a member (of a name two classes have) of a class
// the caller never names, does not reach.
TEST(EscritoresDoPasseio, LeituraDasFontesNumaArvorePequena)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto escrever = [&](const char* arquivo, const char* texto) {
        const QString caminho = pasta.filePath(QString::fromLatin1(arquivo));
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    escrever("finance/Caixa.cpp", R"fonte(
namespace pellurix {
namespace {
void lancar(TDescTransacao& t) { Executa_SQL_Comando(QStringLiteral("INSERT INTO CAIXA (VALOR) "
    "VALUES (?)"), t, { 1 });
}
void apagar(TDescTransacao& t)
{
    Executa_SQL_Comando(QStringLiteral("DELETE FROM CAIXA"), t);
}
void limpar()
{
    UnidadeDeTrabalho u;
    apagar(u);
    u.commit();
}
} // namespace
bool Grava_Lancamento()
{
    UnidadeDeTrabalho u;
    lancar(u);
    u.commit();
    return true;
} // "}" in a comment
bool Exclui_Lancamento()
{
    UnidadeDeTrabalho u;
    apagar(u);
    u.commit();
    return true;
}
QString Le_Lancamento()
{
    UnidadeDeTrabalho u;
    return Consulta_Valor_SQL(QStringLiteral("SELECT 1 FROM CAIXA"));
}
void Lanca_Sem_Unidade(TDescTransacao& t)
{
    lancar(t);
}
void Renomeia_Produto()
{
    UnidadeDeTrabalho u;
    AlteraRegistro(QStringLiteral("PRODUTOS"), QStringLiteral("NOME"), 1, u);
}
class Balcao {
public:
    void fechar();
};
void Balcao::fechar()
{
    UnidadeDeTrabalho u;
    apagar(u);
}
}
)fonte");
    escrever("shared/Mesa.cpp", R"fonte(
namespace pellurix {
const QString kItens = QStringLiteral("VEN_ITENS");
void Em_Unidade(const std::function<void(TDescTransacao&)>& trabalho) { UnidadeDeTrabalho u; trabalho(u); u.commit(); }
void Serve_Mesa() { Em_Unidade([&](TDescTransacao& t) { InsereRegisto(kItens, { QStringLiteral("QTDE") }, { 1 }, t); }); }
class Gaveta { public: void fechar() {} };
}
)fonte");
    escrever("testsupport/passeio/estradas/EstradasX.cpp", R"fonte(
namespace pellurix::passeio {
namespace {
Desfecho gravar(ContextoPasso& c) { Grava_Lancamento(); Serve_Mesa(); limpar(); return {}; }
Desfecho outra(ContextoPasso& c) { Caixa x; x.fechar(); return {}; }
}
QList<Estrada> estradasX() { return { { QStringLiteral("x.gravar"), 1, gravar }, { QStringLiteral("x.outra"), 1, outra } }; }
}
)fonte");
    const Fontes fontes(pasta.path());
    const std::map<QString, bool> alcance = alcanceDosEscritores(fontes, {});
    const std::map<QString, bool> esperado { { QStringLiteral("finance/Caixa.cpp: Grava_Lancamento"), true },
        { QStringLiteral("finance/Caixa.cpp: Exclui_Lancamento"), false },
        { QStringLiteral("finance/Caixa.cpp: Balcao::fechar"), false },
        { QStringLiteral("finance/Caixa.cpp: limpar"), false },
        { QStringLiteral("shared/Mesa.cpp: Serve_Mesa"), true } };
    EXPECT_EQ(alcance, esperado);
}

} // namespace
} // namespace pellurix
