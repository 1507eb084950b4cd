/*
 * Exercises the NF header: opening and closing the form, starting a new note, changing its number,
 * and picking its CFOP, nature and tax regime. Config values and database rows are the input, and
 * a NotaEntrada carries the state that the called functions change. Message boxes are scripted: a
 * test queues an answer with responder before the call that asks, then checks with exibiu which
 * text appeared. An answer picks a button by position, so RespNao can mean going on. The last test
 * reads an access key from XML files written on the spot.
 */
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/NaturezasNF.h"
#include "nfe/entry/QuadroNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

#include <QFile>

namespace pellurix::nfe {
namespace {

// Adds nothing to the base. Tests on it build their own NotaEntrada, while the second fixture in
// this file holds one as a member.
class QuadroNF : public BaseEntradaNF { };

TEST_F(QuadroNF, SemUFDoEmitenteOFormNaoAbre)
{
    // The empty issuer state is the condition under test. The refusal comes with a message, so its
    // OK has to be queued before the form check runs.
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QString(), QStringLiteral("N"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Pode_Abrir_Form(NotaEntrada {}));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("UF EMITENTE")));
}

TEST_F(QuadroNF, NovaNFComOsValoresPadraoEAbasSoPorCodigo)
{
    NotaEntrada nota;
    // A foreign client and an item are put in first, so that the checks below prove a reset and
    // not merely the values of a fresh note.
    nota.cab.codigoCliente = QStringLiteral("7");
    nota.itens << item("P1", "5,102", "1", "5");
    PreparaParaNovaNF(nota, servicos);
    EXPECT_EQ(nota.pagina, PaginaPasso1);
    EXPECT_EQ(nota.cab.modoEdicao, QStringLiteral("INCLUINDO"));
    EXPECT_EQ(nota.cab.codigoCliente, QStringLiteral("1"));
    EXPECT_EQ(nota.cab.nomeCliente, QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(Texto_Finalidade_NFe(nota.cab.finalidadeIndice), QStringLiteral("1-Normal"));
    EXPECT_EQ(Texto_Operacao(nota.cab.operacaoIndice), t("Saída"));
    EXPECT_EQ(nota.cab.numeroNF, QStringLiteral("1"));
    EXPECT_TRUE(nota.itens.isEmpty());
    EXPECT_TRUE(nota.bAssistenteCarregado);
    EXPECT_EQ(nota.wizard.Operacao, 1);
    EXPECT_EQ(nota.wizard.Finalidade, 2); // NFE_TIPOMERCADORIA is not "P"
    EXPECT_EQ(nota.cab.outrasFuncoes.size(), 2);

    ConfigGrava(QStringLiteral("NFE_TIPOMERCADORIA"), QStringLiteral("P"), QStringLiteral("N"));
    // The second call on the same note shows that the config is read at each preparation: with "P"
    // stored, Finalidade goes from 2 to 1 and iFinalidadeAtual follows it.
    PreparaParaNovaNF(nota, servicos);
    EXPECT_EQ(nota.wizard.Finalidade, 1);
    EXPECT_EQ(nota.iFinalidadeAtual, 1);

    for (int pagina : { 0, 5, 6, 7 }) {
        // Writing pagina by hand leaves out the permission that a page change needs, so
        // Permite_Troca_Pagina has to refuse.
        nota.pagina = pagina;
        EXPECT_FALSE(Permite_Troca_Pagina(nota)) << pagina; // a tab click alone
    }
    // Muda_Pagina is the way to change page from code. It leaves trocaAbaPermitida false, so the
    // permission does not outlast the move and a later tab click is refused again.
    Muda_Pagina(nota, PaginaItens);
    EXPECT_EQ(nota.pagina, PaginaItens);
    EXPECT_FALSE(nota.trocaAbaPermitida);
}

// A new NF after one for a registered client: the default client without the previous one's address or carrier.
TEST_F(QuadroNF, NovaNFSemDadosDoDestinatarioAnterior)
{
    NotaEntrada nota;
    // A reference, not a copy: the checks made through c after PreparaParaNovaNF read the header
    // as the reset left it.
    CabecalhoNF& c = nota.cab;
    c.codigoCliente = QStringLiteral("7");
    c.nomeCliente = QStringLiteral("MERCADO CENTRAL");
    c.endereco = QStringLiteral("RUA DAS FLORES");
    c.numero = QStringLiteral("120");
    c.complemento = QStringLiteral("LOJA 2");
    c.bairro = QStringLiteral("CENTRO");
    c.cidade = QStringLiteral("CAMPINAS");
    c.codigoCidade = QStringLiteral("3509502");
    c.cep = QStringLiteral("13010-000");
    c.fone = QStringLiteral("(19) 3232-0000");
    c.email1 = QStringLiteral("compras@mercado.test");
    c.email2 = QStringLiteral("fiscal@mercado.test");
    c.pedidoCompra = QStringLiteral("PC-88");
    c.codigoPais = QStringLiteral("0639");
    c.transportadora = QStringLiteral("5");
    c.transportadoraNome = QStringLiteral("TRANSPORTES RAPIDOS");
    c.placa = QStringLiteral("ABC1D23");
    PreparaParaNovaNF(nota, servicos);
    // These fields go back to a default of their own instead of to empty: number 120 becomes 0,
    // country 0639 becomes 1058 and carrier 5 becomes 1.
    EXPECT_EQ(QStringList({ c.codigoCliente, c.nomeCliente, c.numero, c.codigoPais, c.transportadora }),
        QStringList({ "1", "CONSUMIDOR", "0", "1058", "1" }));
    // The other seeded fields must end empty. That includes the carrier's name, although its code
    // was set to 1 above.
    for (const QString& campo : { c.endereco, c.complemento, c.bairro, c.cidade, c.codigoCidade, c.cep, c.fone,
             c.email1, c.email2, c.pedidoCompra, c.transportadoraNome, c.placa })
        EXPECT_TRUE(campo.isEmpty()) << campo.toStdString();
}

TEST_F(QuadroNF, FecharComItensENaoMantemTudo)
{
    NotaEntrada nota;
    nota.itens << item("P1", "5,102", "2", "5");
    // Answering no must keep both the form and its item; the same question answered with yes lets
    // the form close.
    mensagens().responder(RespNao);
    EXPECT_FALSE(Confirma_Fechar_Form(nota));
    EXPECT_EQ(nota.itens.size(), 1);
    mensagens().responder(RespSim);
    EXPECT_TRUE(Confirma_Fechar_Form(nota));
    // The page has a say of its own: on the items page this check refuses, and no answer is queued
    // for it.
    nota.pagina = PaginaItens;
    EXPECT_FALSE(Pode_Fechar_Pela_Pagina(nota));

    mensagens().responder(RespNao);
    // Client 5 differs from the default client 1 that a new NF receives, so a reset made in spite
    // of the refusal would show up here.
    nota.cab.codigoCliente = QStringLiteral("5");
    nota.cab.nomeCliente = QStringLiteral("FULANO");
    EXPECT_FALSE(Nova_NF(nota, servicos));
    EXPECT_EQ(nota.itens.size(), 1);
    EXPECT_EQ(nota.cab.codigoCliente, QStringLiteral("5"));
}

// Holds one note per test and can store numbers already issued. Further down in this unnamed
// namespace the plain name CabecalhoNF means this fixture and hides the header type that an
// earlier test uses under the same name.
class CabecalhoNF : public BaseEntradaNF {
protected:
    // Stores one NF of branch 1, series 1, for each number given. Keys count up from 901, so {
    // 100, 60, 95 } takes 901 to 903. The count restarts with each call, so give all the numbers
    // of a test in a single call.
    void nfGravadas(std::initializer_list<int> numeros)
    {
        int chave = 900;
        for (int n : numeros) {
            // constData() points into this array, so it has to live until executarSql has
            // returned.
            const QByteArray sql
                = QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, "
                                 "DATA_EMISSAO) VALUES (%1, 'NF', 1, %2, 1, '2026-01-10')")
                      .arg(++chave)
                      .arg(n)
                      .toUtf8();
            executarSql({ sql.constData() });
        }
    }
    NotaEntrada nota;
};

TEST_F(CabecalhoNF, MudancaDeNumeroPorCaso)
{
    // The last number is the highest one, 100, and not 95, which is inserted last. The distances
    // in the cases below are counted from 100.
    nfGravadas({ 100, 60, 95 });
    bool autorizar = true;
    // The lambda reads autorizar by reference, so changing the variable later switches the
    // technician's answer without registering again.
    Define_Autorizacao_Tecnica([&](const QString&) { return autorizar; });

    // 95: five below the last asks to go on; "&Prosseguir" is the second button.
    mensagens().responder(RespOK);
    EXPECT_FALSE(Altera_Numero_NF(nota, QStringLiteral("95"))); // used
    EXPECT_TRUE(mensagens().exibiu(t("NÃO FOI enviada ainda para SEFAZ")));
    mensagens().responder(RespNao);
    // 96 is free and four below 100, so the question appears and the second button goes on. The
    // legend must follow the accepted number.
    EXPECT_TRUE(Altera_Numero_NF(nota, QStringLiteral("96")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja continuar mesmo assim?")));
    EXPECT_EQ(nota.cab.legendaNumero, QStringLiteral("ESTA NF=96"));

    // 50 below: change (needs the technician) moves the forced sequence; keep leaves it.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Altera_Numero_NF(nota, QStringLiteral("50")));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("NF_NR_FORCA_SEQUENCIA")), QStringLiteral("50"));
    // With the technician refusing, the change to 51 is rejected. For 52 the other button is
    // chosen, which needs no authorisation and accepts the number; the forced sequence must still
    // be 50 after both.
    autorizar = false;
    mensagens().responder(RespSim);
    EXPECT_FALSE(Altera_Numero_NF(nota, QStringLiteral("51")));
    mensagens().responder(RespNao);
    EXPECT_TRUE(Altera_Numero_NF(nota, QStringLiteral("52")));
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("NF_NR_FORCA_SEQUENCIA")), QStringLiteral("50"));

    // 103 skips two: asked; above the last empties the forced sequence.
    mensagens().limpar();
    // The messages were cleared just before, so the match on "pular 2 " can only come from this
    // call. Going from 100 to 103 leaves out 101 and 102.
    mensagens().responder(RespSim);
    EXPECT_TRUE(Altera_Numero_NF(nota, QStringLiteral("103")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("pular 2 ")));
    EXPECT_TRUE(Le_Config(QStringLiteral("TXT"), QStringLiteral("NF_NR_FORCA_SEQUENCIA")).isEmpty());

    // The last number, a used one and a text: refused.
    for (const char* n : { "100", "60", "abc", "0" }) {
        mensagens().responder(RespOK);
        EXPECT_FALSE(Altera_Numero_NF(nota, QString::fromLatin1(n))) << n;
    }
    // Four refusals in a row must not touch the note: it still has 103, the last number accepted.
    EXPECT_EQ(nota.cab.numeroNF, QStringLiteral("103"));
}

TEST_F(CabecalhoNF, ProximoNumeroPulaOsJaUsados)
{
    nfGravadas({ 5, 6, 9 });
    // With 4 forced, the search goes upwards from there: 5 and 6 are taken, so 7 is the answer, in
    // the gap before 9.
    ConfigGrava(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QStringLiteral("4"), QStringLiteral("N"));
    AtualizarCampoNumeroNF(nota);
    EXPECT_EQ(nota.cab.numeroNF, QStringLiteral("7"));
    EXPECT_EQ(nota.cab.legendaNumero, QStringLiteral("Nr. NF = 7"));
    // Without a forced sequence the gap at 7 and 8 is not filled; the number follows the highest
    // one stored, 9 + 1 = 10.
    ConfigGrava(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QString(), QStringLiteral("N"));
    AtualizarCampoNumeroNF(nota);
    EXPECT_EQ(nota.cab.numeroNF, QStringLiteral("10"));
}

TEST_F(CabecalhoNF, CFOPPeloEscopoDaUF)
{
    // Each case gives the client's state, the CFOP at hand and the CFOP expected back.
    struct Caso {
        const char* uf;
        const char* cfop;
        const char* esperado;
    };
    // DF counts as the home state, so the first digit moves between 5 and 6 for outgoing and 1 and
    // 2 for incoming: 5,102 for SP becomes 6,102, and 6,102 for DF becomes 5,102. A CFOP already
    // in scope and one starting with 7 come back unchanged. The result can be empty, as for 5,202
    // with SP or for an empty CFOP, so a caller must expect that.
    for (const Caso& c : { Caso { "SP", "5,102", "6,102" }, Caso { "DF", "6,102", "5,102" },
             Caso { "GO", "1,102", "2,102" }, Caso { "DF", "2,102", "1,102" }, Caso { "DF", "5,102", "5,102" },
             Caso { "SP", "7,102", "7,102" }, Caso { "SP", "5,202", "" }, Caso { "SP", "", "" } })
        EXPECT_EQ(Ajusta_CFOP_Pela_UF(nota, QString::fromLatin1(c.uf), QString::fromLatin1(c.cfop)),
            QString::fromLatin1(c.esperado))
            << c.uf << " " << c.cfop;
}

TEST_F(CabecalhoNF, NaturezaProtegidaEExclusaoPeloCodigo)
{
    // 801 and 802 share one description, so deleting by text would take both. Its apostrophe is
    // doubled for SQL only; the call further down passes it single. The compatible list also has
    // 003, to show that its other entries survive.
    executarSql({
        "INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO) VALUES ('800', 'PROTEGIDA')",
        "INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO) VALUES ('801', 'MINHA O''NATUREZA')",
        "INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO) VALUES ('802', 'MINHA O''NATUREZA')",
        "UPDATE NAT_OPER SET NAT_OPER_COMPATIVEIS = '|003|801|802|' WHERE CODIGO_NATUREZA = 5.102",
    });
    nota.cab.dataEmissao = QDate::currentDate();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Exclui_Natureza_Operacao(nota, QStringLiteral("800 - PROTEGIDA")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("MSG-28012016183130")));
    // Two answers in the order they are asked for: RespNao on the question lets the deletion go
    // ahead, and RespOK closes the message after it.
    mensagens().responder({ RespNao, RespOK });
    EXPECT_TRUE(Exclui_Natureza_Operacao(nota, t("801 - MINHA O'NATUREZA")));
    // Only 801 went, though 802 has the same description; the compatible list lost it in the same unit.
    EXPECT_TRUE(
        Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM NAT_OPERACAO_NOVA WHERE CODIGO = '801'")).toInt() == 0);
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM NAT_OPERACAO_NOVA WHERE CODIGO = '802'")).toInt(), 1);
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("SELECT NAT_OPER_COMPATIVEIS FROM NAT_OPER WHERE CODIGO_NATUREZA = 5.102"))
            .toString(),
        QStringLiteral("|003|802|"));
}

TEST_F(CabecalhoNF, NaturezaPeloCFOP)
{
    // Both natures are listed for 5,102, with 003 at index 0 and 801 at index 1. NAT_OPER_DEFAULT
    // names 801, so a first selection must land on index 1 and not simply on the first entry.
    executarSql({
        "UPDATE OR INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE, DISPONIVEL_PARA_CRIAR_NOVO) VALUES ('003', "
        "'VENDA DE MERCADORIA', 'VENDA', 'NAO')",
        "INSERT INTO NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE, DISPONIVEL_PARA_CRIAR_NOVO) VALUES ('801', "
        "'VENDA A PRAZO', 'VENDA', 'NAO')",
        "UPDATE NAT_OPER SET NAT_OPER_DEFAULT = '|801|' WHERE CODIGO_NATUREZA = 5.102",
    });
    nota.cab.dataEmissao = QDate::currentDate();
    Seleciona_Natureza_Pelo_CFOP(nota, QStringLiteral("5,102"));
    ASSERT_EQ(nota.cab.naturezas.size(), 2);
    EXPECT_TRUE(nota.cab.naturezas.at(nota.cab.indiceNatureza).startsWith(QStringLiteral("801")));
    // The chosen one is kept while it is still listed.
    nota.cab.indiceNatureza = 0;
    // The index shown and the saved one are set together, as if 003 had been chosen. The default
    // is still 801, so staying on 003 proves that the earlier choice wins.
    nota.iIndiceNaturezaSalvo = 0;
    Seleciona_Natureza_Pelo_CFOP(nota, QStringLiteral("5,102"));
    EXPECT_TRUE(nota.cab.naturezas.at(nota.cab.indiceNatureza).startsWith(QStringLiteral("003")));
    // -1 stands for no selection. Loading the list again must bring back 003, which was the choice
    // before, and not the default 801.
    nota.cab.indiceNatureza = -1;
    Carrega_CB_Operacao(nota);
    EXPECT_TRUE(nota.cab.naturezas.at(nota.cab.indiceNatureza).startsWith(QStringLiteral("003")));
}

TEST_F(CabecalhoNF, CRTEsvaziaOsCodigosDosItens)
{
    // One item has only a CST and the other only a CSOSN, so both fields are seen to be emptied
    // whichever regime is chosen.
    nota.itens << item("P1", "5,102", "1", "5") << item("P2", "5,102", "1", "8");
    nota.itens[0].SITUACAO_TRIB = QStringLiteral("000");
    nota.itens[1].CSOSN = QStringLiteral("102");
    mensagens().responder(RespOK);
    // The list text goes in whole and only the code before the dash is kept in the header: "3 -
    // Regime Normal" gives "3".
    Altera_CRT(nota, QStringLiteral("3 - Regime Normal"));
    EXPECT_EQ(nota.cab.crt, QStringLiteral("3"));
    for (const ItemNF& i : nota.itens)
        EXPECT_TRUE(i.SITUACAO_TRIB.isEmpty() && i.CSOSN.isEmpty());
}

TEST_F(CabecalhoNF, ChaveDoXmlSemEntidadeExterna)
{
    const QString chave = QStringLiteral("53260112345678000199550010000001231000001234");
    const QString bom = pasta(QStringLiteral("bom-nfe.xml"));
    QFile f(bom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("<nfeProc><NFe/><protNFe><infProt><chNFe>" + chave + "</chNFe></infProt></protNFe></nfeProc>").toUtf8());
    // Closing writes the buffered bytes out. It has to come first, because the reader is given
    // only the path and opens the file itself.
    f.close();
    EXPECT_EQ(Chave_NFe_Do_Arquivo(bom), chave);

    const QString segredo = pasta(QStringLiteral("segredo.txt"));
    QFile s(segredo);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("SEGREDO");
    s.close();
    const QString mau = pasta(QStringLiteral("mau-nfe.xml"));
    QFile m(mau);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    // The DOCTYPE declares an entity e that points to the text file above, and &e; stands right
    // after the key. If the parser loaded it, the value read would end in SEGREDO; the result must
    // be the bare key.
    m.write(("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + segredo
        + "\">]><nfeProc><protNFe><infProt><chNFe>" + chave + "&e;</chNFe></infProt></protNFe></nfeProc>")
                .toUtf8());
    m.close();
    const QString lida = Chave_NFe_Do_Arquivo(mau);
    EXPECT_FALSE(lida.contains(QStringLiteral("SEGREDO")));
    EXPECT_EQ(lida, chave);
}

} // namespace
} // namespace pellurix::nfe
