/*
 * Covers the tax side of an NF item: offering CST and CSOSN codes for a CFOP, suggesting the ICMS
 * rate, checking codes against the nature of operation, and saving the item. The shared nota holds
 * the item being typed in editor and the saved ones in itens; Grava_Item moves data from the first
 * to the second. Rules speak through scripted messages, whose answers must be queued before the
 * call. The last test uses the installation's own data to check that products and natures agree.
 */
#include "nfe/entry/ColunasCadastroNF.h"
#include "nfe/entry/CompatibilidadeCST.h"
#include "nfe/entry/EditoresImpostosNF.h"
#include "nfe/entry/EscolhaCST.h"
#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/tests/ApoioAssistenteNF.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/LimitesValorUnitario.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix::nfe {
namespace {

class TributacaoItens : public BaseAssistenteNF {
protected:
    // Sets the ground the tests count on: three ICMS rates, two message templates and a recipient.
    // The templates are written here so that full texts can be compared once the validation has
    // filled in the marked fields. Regime 3 makes CST the code in use, and a CNPJ with a state
    // registration makes the recipient a contributor.
    void SetUp() override
    {
        BaseAssistenteNF::SetUp();
        executarSql({
            "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('DF', "
            "'DF', 20) MATCHING (UF_ORIGEM, UF_DESTINO)",
            "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('DF', "
            "'GO', 12) MATCHING (UF_ORIGEM, UF_DESTINO)",
            "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('GO', "
            "'GO', 17) MATCHING (UF_ORIGEM, UF_DESTINO)",
            "UPDATE OR INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CSOSN_CST_COMPATIVEL_CFOP_DATASET', "
            "'O "
            "<sCSOSN_CST> <sCSOSN_CST_Informado> não serve ao CFOP <sCFOP_Informado> (<sPessoa_Contribuinte>); "
            "aceitos: "
            "<sCSOSN_CST_Compativeis>', '<sItensDetalhes>')",
            "UPDATE OR INSERT INTO MENSAGENS (CODIGO, MENSAGEM, DETALHE) VALUES ('CST_COMPATIVEL_ALIQ_ICMS_ITEM', "
            "'Alíquota "
            "<sAliqICMS_Informada> com CST <sCSOSN_CST_Informado>: use <sAliqICMS_Sugerida>', '<sItensDetalhes>')",
        });
        nota.cab.crt = QStringLiteral("3");
        nota.cab.estado = QStringLiteral("DF");
        nota.cab.cnpjCpf = QStringLiteral("11.222.333/0001-81");
        nota.cab.inscEstRg = QStringLiteral("0731234500196");
    }
    // Builds a saved item worth 1 × 10 at 20 %. The same code goes into both SITUACAO_TRIB and
    // CSOSN, so the row suits either regime; ordem is the number that the messages list.
    ItemNF linha(const char* cst, const char* cfop = "5,102", int ordem = 0)
    {
        ItemNF i = item("P1", cfop, "1", "10");
        i.SITUACAO_TRIB = QString::fromLatin1(cst);
        i.CSOSN = QString::fromLatin1(cst);
        i.ALIQUOTA_ICMS = d("20");
        i.ORDEM = ordem;
        return i;
    }
    // Replaces the whole editor with an item that can be saved, 2 × 100 = 200 under CFOP 5,102, so
    // that nothing typed in an earlier case leaks into the next. It also goes to the items page,
    // but leaves the edit mode and the saved items alone.
    void editor(const char* cst = "000", const char* aliquota = "20,00")
    {
        nota.pagina = PaginaItens;
        EditorItemNF& e = nota.editor;
        e = EditorItemNF {};
        e.codigo = QStringLiteral("P1");
        e.quantidade = QStringLiteral("2");
        e.valorUnitario = QStringLiteral("100");
        e.cfop = QStringLiteral("5,102");
        e.cst = QString::fromLatin1(cst);
        e.aliquotaICMS = QString::fromLatin1(aliquota);
        e.cstPisCofins = QStringLiteral("01");
        e.aliqPis = d("1.65");
        e.aliqCofins = d("7.6");
        e.ncm = QStringLiteral("10063021");
    }
    // Takes the codes in grid order, so comparing the lists checks the sorting as well as the
    // content.
    static QStringList codigos(const GradeOperacao& g)
    {
        QStringList c;
        for (const CodigoOperacao& l : g.linhas)
            c << l.codigo;
        return c;
    }
};

TEST_F(TributacaoItens, EscolhaDoCodigoParaOCFOP)
{
    nota.pagina = PaginaItens;
    nota.editor.cfop = QStringLiteral("5,102");
    // With false as the last argument the grid is not filtered, which gives 11 CST or 10 CSOSN
    // codes; with true it keeps to what the nature suggests.
    EXPECT_EQ(Carrega_Grade_Operacao(nota, QStringLiteral("CST"), false).linhas.size(), 11);
    EXPECT_EQ(Carrega_Grade_Operacao(nota, QStringLiteral("CSOSN"), false).linhas.size(), 10);
    // The nature suggests 102 and 500; the item's own code is offered too on the items page.
    nota.editor.csosn = QStringLiteral("900");
    GradeOperacao g = Carrega_Grade_Operacao(nota, QStringLiteral("CSOSN"), true);
    EXPECT_EQ(codigos(g), (QStringList { QStringLiteral("102"), QStringLiteral("500"), QStringLiteral("900") }));
    // 102 is among the suggestions. 900 is there only because the item already has it; it is in
    // neither list of the nature, so it is shown as incompatible.
    EXPECT_EQ(g.linhas.at(0).sugerido, QStringLiteral("SIM"));
    EXPECT_EQ(g.linhas.at(2).compativel, t("Incompatível com"));
    EXPECT_EQ(g.estatistica, t("IMPORTANTE: Ainda não foi emitida nenhuma NF com o CFOP 5,102"));
    EXPECT_EQ(g.rotuloListas, QStringLiteral("A tabela de CFOPs sugere CSOSN 102/500 e valida com 101/102/500"));
    // Without state registration the contributors' codes are not offered while filtering.
    executarSql({ "UPDATE NAT_OPER SET CSOSN_SUGESTAO = '|101|102|' WHERE CODIGO_NATUREZA = 5.102" });
    // Emptied first, or the item's own 900 would be offered again and spoil the comparison.
    nota.editor.csosn.clear();
    EXPECT_EQ(codigos(Carrega_Grade_Operacao(nota, QStringLiteral("CSOSN"), true)),
        (QStringList { QStringLiteral("101"), QStringLiteral("102") }));
    // Only the registration is removed and the CNPJ stays, so 101 drops out for that reason alone.
    nota.cab.inscEstRg.clear();
    EXPECT_EQ(
        codigos(Carrega_Grade_Operacao(nota, QStringLiteral("CSOSN"), true)), QStringList { QStringLiteral("102") });

    // The product's own code marks "V" for its default sale CFOP; the statistics read authorised NFs.
    historico({ .chave = 1, .cfop = "5,102", .codigo = "500" });
    nota.editor.codigo = QStringLiteral("P1");
    // This config key decides which code of the product gets the mark: its CSOSN under 1, its CST
    // under 3. The note's own crt is not changed for it.
    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("1"), QStringLiteral("N"));
    g = Carrega_Grade_Operacao(nota, QStringLiteral("CSOSN"), false);
    // An ASSERT, because indiceDe answers below zero for a code that is not listed and at() must
    // not be called with that.
    ASSERT_GE(g.indiceDe(QStringLiteral("101")), 0);
    EXPECT_EQ(g.linhas.at(g.indiceDe(QStringLiteral("101"))).tipo, QStringLiteral("V"));
    EXPECT_EQ(g.estatistica,
        QStringLiteral("IMPORTANTE: O CSOSN mais utilizado para o CFOP 5,102 nas NFs validadas foi 500"));
    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"), QStringLiteral("N"));
    g = Carrega_Grade_Operacao(nota, QStringLiteral("CST"), false);
    EXPECT_EQ(g.linhas.at(g.indiceDe(QStringLiteral("00"))).tipo, QStringLiteral("V")); // product CST 000

    // Confirming CST 00 writes 000.
    g.atual = g.indiceDe(QStringLiteral("00"));
    // The row confirmed is the one atual points to, so the index has to be set before. The grid
    // shows two digits and the editor keeps three, with the origin digit in front: 0 and 00 give
    // 000.
    Confirma_CST_CSOSN(nota, servicos, g);
    EXPECT_EQ(nota.editor.cst, QStringLiteral("000"));

    // Fiscal coupon and IPI fields.
    EXPECT_FALSE(NF_Referente_Cupom_Fiscal(nota));
    nota.botoes.edCFOPSug = QStringLiteral("6,929");
    EXPECT_TRUE(NF_Referente_Cupom_Fiscal(nota));
    // Cleared so that the next yes can only come from the saved item with 5,929. Either sign is
    // enough: the suggested CFOP or an item.
    nota.botoes.edCFOPSug.clear();
    nota.itens << linha("000", "5,929");
    EXPECT_TRUE(NF_Referente_Cupom_Fiscal(nota));
    // A rate and a CST are filled in to show that refusing IPI also wipes them: the rate goes to
    // zero and the CST to XX.
    nota.editor.aliquotaIPI = d("5");
    nota.editor.cstIPI = QStringLiteral("50");
    EXPECT_FALSE(Habilita_IPI_Pelo_CFOP(nota, QStringLiteral("5,102")).habilitado);
    EXPECT_EQ(nota.editor.cstIPI, QStringLiteral("XX"));
    EXPECT_TRUE(nota.editor.aliquotaIPI.isZero());
    executarSql(
        { "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, ALIQ_IPI_INTERNA) VALUES ('P1', 1, 7.5)" });
    // With both settings on, the same CFOP allows IPI, and the rate comes from the row stored
    // above for product P1 in branch 1, 7.5, not from the editor.
    ConfigGrava(QStringLiteral("Empresa-Industria"), QStringLiteral("S"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("Empresa-IPIVenda"), QStringLiteral("S"), QStringLiteral("N"));
    EXPECT_TRUE(Habilita_IPI_Pelo_CFOP(nota, QStringLiteral("5,102")).habilitado);
    EXPECT_EQ(nota.editor.aliquotaIPI, d("7.5"));
}

TEST_F(TributacaoItens, EditoresEAliquotaSugerida)
{
    struct Caso {
        const char* origem;
        const char* destino;
        const char* cst;
        const char* aliquota;
    };
    // The rate follows the pair of states, 20 inside DF and 12 from DF to GO. CST 040 gives 0
    // although that pair has a rate, while an empty CST still gets the rate of its pair, 17.
    for (const Caso& c : { Caso { "DF", "DF", "000", "20" }, Caso { "DF", "GO", "000", "12" },
             Caso { "DF", "GO", "040", "0" }, Caso { "GO", "GO", "", "17" },
             Caso { "DF", "SP", "000", "12" } }) // no row for the pair: the law's rate, never 0 %
        EXPECT_EQ(Aliquota_ICMS_Sugerida(
                      nota, QString::fromLatin1(c.origem), QString::fromLatin1(c.destino), QString::fromLatin1(c.cst)),
            d(c.aliquota))
            << c.origem << c.destino << c.cst;
    // A purchase return priced on the NF's totals takes the calculator's rate.
    nota.botoes.tipo = TipoNotaAssistente::Saida;
    nota.botoes.finalidade = FinalidadeAssistente::Devolucao;
    nota.paineis.calculadoraBase = d("1000");
    nota.paineis.calculadoraValor = d("120");
    EXPECT_EQ(Aliquota_ICMS_Sugerida(nota, QStringLiteral("DF"), QStringLiteral("GO"), QStringLiteral("000")), d("12"));
    // With this flag on, the rate comes from the calculator: 70 on a base of 1000 is 7 %. It wins
    // over the 20 of the DF pair and also over the 0 that CST 040 would give.
    nota.paineis.calculadoraTotais = true;
    nota.paineis.calculadoraValor = d("70");
    EXPECT_EQ(Aliquota_ICMS_Sugerida(nota, QStringLiteral("DF"), QStringLiteral("DF"), QStringLiteral("040")), d("7"));

    // The rate is value × 100 / base. A base of zero gives 0 instead of a division, and an endless
    // fraction is kept to ten decimals, as 100 on 300 shows.
    EXPECT_EQ(Calcula_Aliquota_ICMS(d("1000"), d("120")), d("12"));
    EXPECT_EQ(Calcula_Aliquota_ICMS(d("0"), d("120")), d("0"));
    EXPECT_EQ(Calcula_Aliquota_ICMS(d("300"), d("100")), d("33.3333333333"));
    // 120 on the base of 1000 still in the panel gives 12, which confirming writes to the editor
    // as text with a comma and two decimals.
    nota.paineis.calculadoraValor = d("120");
    Confirma_Calculadora_ICMS(nota);
    EXPECT_EQ(nota.editor.aliquotaICMS, QStringLiteral("12,00"));

    // A new origin replaces only the first digit of the CST, so 000 becomes 200. With no CST there
    // is nothing to change, and the field must stay empty instead of holding a lone digit.
    nota.editor.cst = QStringLiteral("000");
    Altera_Origem(nota, QStringLiteral("2 - Estrangeira - Adquirida no mercado interno"));
    EXPECT_EQ(nota.editor.cst, QStringLiteral("200"));
    nota.editor.cst.clear();
    Altera_Origem(nota, QStringLiteral("1 - Estrangeira"));
    EXPECT_TRUE(nota.editor.cst.isEmpty());

    // The Simples Nacional keeps no CST and cannot unlock the benefit code; the CST regime keeps no CSOSN.
    nota.editor.codigo = QStringLiteral("P1");
    // Both codes are filled in, so that the adjustment can be seen to remove the one and keep the
    // other.
    nota.editor.cst = QStringLiteral("000");
    nota.editor.csosn = QStringLiteral("102");
    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("1"), QStringLiteral("N"));
    Ajusta_Codigos_Pelo_Regime(nota);
    EXPECT_TRUE(nota.editor.cst.isEmpty());
    EXPECT_EQ(nota.editor.csosn, QStringLiteral("102"));
    EXPECT_EQ(Libera_Editor_Tributo(nota, EditorTributo::BeneficioFiscal), AcaoEditor::Nada);
    // No CFOP is filled in yet, so asking for the CSOSN is refused with a message. The same
    // request opens the choice once the CFOP is there.
    mensagens().responder(RespOK);
    EXPECT_EQ(Libera_Editor_Tributo(nota, EditorTributo::CSOSN), AcaoEditor::Recusado);
    nota.editor.cfop = QStringLiteral("5,102");
    EXPECT_EQ(Libera_Editor_Tributo(nota, EditorTributo::CSOSN), AcaoEditor::EscolherCSOSN);
    ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"), QStringLiteral("N"));
    Ajusta_Codigos_Pelo_Regime(nota);
    EXPECT_TRUE(nota.editor.csosn.isEmpty());
    EXPECT_EQ(Libera_Editor_Tributo(nota, EditorTributo::BeneficioFiscal), AcaoEditor::Liberar);
    // IPI on a sale CFOP for a company that is not an industry: locked and explained.
    mensagens().responder(RespOK);
    EXPECT_EQ(Libera_Editor_Tributo(nota, EditorTributo::IPI), AcaoEditor::Recusado);
    EXPECT_TRUE(mensagens().exibiu(t("não está configurada como INDÚSTRIA.|Como tal")));
    // 5,152 is not a sale, so the same company that was refused under 5,102 may now edit IPI.
    nota.editor.cfop = QStringLiteral("5,152");
    EXPECT_EQ(Libera_Editor_Tributo(nota, EditorTributo::IPI), AcaoEditor::Liberar);
    // Without a product there is no item to edit; the answer is Nada, and no message is expected.
    nota.editor.codigo.clear();
    EXPECT_EQ(Libera_Editor_Tributo(nota, EditorTributo::FCP), AcaoEditor::Nada);
}

TEST_F(TributacaoItens, RegrasDaNaturezaNosItens)
{
    nota.itens << linha("010", "5,102", 1) << linha("000", "5,102", 2) << linha("041", "5,102", 3);
    nota.itens[2].ALIQUOTA_ICMS = {};
    // One answer serves the whole list: items 1 and 3 are both wrong, with 10 and 41, and both are
    // corrected after a single message. RespNao is the second button, which is checked below to be
    // &Corrigir.
    mensagens().responder(RespNao); // Corrigir
    EXPECT_TRUE(Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Dataset));
    ASSERT_EQ(mensagens().registros().size(), 1);
    const auto& r = mensagens().registros().first();
    EXPECT_EQ(r.titulo, t("CST incompatível"));
    EXPECT_EQ(r.texto, t("O CST 41 não serve ao CFOP 5,102 (CONTRIBUINTE DO ICMS); aceitos: |00|20|"));
    EXPECT_EQ(r.detalhes.count(QLatin1Char('\n')), 3); // header, dashes and two rows
    // The code is listed without its origin digit, so 010 appears as 10. Item 2 already has an
    // accepted code and gets no row.
    EXPECT_TRUE(r.detalhes.contains(QStringLiteral("001    5,102    10         00         00 e 20")))
        << r.detalhes.toStdString();
    EXPECT_TRUE(r.botoes.at(1).startsWith(QStringLiteral("&Corrigir")));
    // The correction writes the full three digits. Item 2 had 000 before and must come out
    // unchanged.
    EXPECT_EQ(nota.itens.at(0).SITUACAO_TRIB, QStringLiteral("000"));
    EXPECT_EQ(nota.itens.at(1).SITUACAO_TRIB, QStringLiteral("000"));
    EXPECT_EQ(nota.itens.at(2).SITUACAO_TRIB, QStringLiteral("000"));

    // Checked once until the items change.
    EXPECT_TRUE(Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Dataset));
    EXPECT_EQ(mensagens().registros().size(), 1);
    // A new row counts as a change in the items, so the validation runs again and needs an answer
    // again.
    nota.itens << linha("010", "5,102", 4);
    mensagens().responder(RespSim); // Voltar: aborts, no editor in this mode
    bool abriu = false;
    EXPECT_THROW(
        Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Dataset, [&abriu] { abriu = true; }), AbortoSilencioso);
    EXPECT_FALSE(abriu);

    // Rule 2 only for a recipient that is no contributor company: a CPF always can.
    nota.itens = { linha("010", "6,102", 1) };
    // Only the document changes, from a company's to a person's. The state registration stays
    // filled in, so the CPF is what brings rule 2 into play.
    nota.cab.cnpjCpf = QStringLiteral("111.444.777-35");
    mensagens().responder({ RespSimTodos, RespSimTodos }); // Prosseguir on rules 1 and 2? (10 is valid for 6,102)
    EXPECT_TRUE(Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Dataset));
    EXPECT_TRUE(mensagens().registros().last().detalhes.contains(t("COMPATÍVEIS COM NÃO CONTRIBUINTE")))
        << mensagens().registros().last().titulo.toStdString() << mensagens().registros().last().detalhes.toStdString();
    // Two answers were queued and one is left: rule 1 accepts 10 for 6,102 and asks nothing, so
    // rule 2 alone used an answer.
    EXPECT_EQ(mensagens().respostasPendentes(), 1);
    mensagens().limpar();

    // A CFOP whose nature lists no code accepts none: the rule is told (Prosseguir goes on).
    executarSql({ "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE, CST_ICMS_VALIDACAO, "
                  "CSOSN_VALIDACAO) VALUES (5.949, 'OUTRA SAIDA', 'OUTROS', NULL, NULL) MATCHING (CODIGO_NATUREZA)" });
    // The list is replaced, not extended, so 5,949 is the only CFOP examined.
    nota.itens = { linha("000", "5,949", 1) };
    mensagens().responder(RespSimTodos); // Prosseguir
    EXPECT_TRUE(Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Dataset));
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().first().titulo, t("CST incompatível"));
}

TEST_F(TributacaoItens, RegrasTresEQuatroSoNoRegimeDoCST)
{
    // Rule 3 on the item in the editor: CST 00 asks for a rate; Corrigir writes the suggested one.
    editor("000", "0,00");
    // The second button again. In item mode the correction goes to the editor's text and not to a
    // saved row: 20 is the rate stored for sales inside DF.
    mensagens().responder(RespNao);
    EXPECT_TRUE(Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Item));
    EXPECT_EQ(nota.editor.aliquotaICMS, QStringLiteral("20,00"));
    EXPECT_EQ(mensagens().registros().last().texto, t("Alíquota 0,00 com CST 00: use 20,00"));
    // Rule 4: the benefit code CST 20 asks for; no Corrigir; Voltar opens the CST editor? not for rule 4.
    editor("020", "20,00");
    mensagens().responder(RespSimTodos);
    EXPECT_TRUE(Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Item));
    // The place that &Corrigir takes on rule 1 is empty here, so this rule offers no automatic
    // correction.
    EXPECT_TRUE(mensagens().registros().last().botoes.at(1).isEmpty());
    // Voltar in mode ITEM on rule 1 opens the editor and aborts.
    editor("041", "0,00");
    bool abriu = false;
    // The same answer aborts in list mode without opening anything. In item mode the callback has
    // to run before the exception, as control does not return to the validation afterwards.
    mensagens().responder(RespSim);
    EXPECT_THROW(
        Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Item, [&abriu] { abriu = true; }), AbortoSilencioso);
    EXPECT_TRUE(abriu);
    // In the CSOSN regime only rules 1 and 2 exist.
    nota.cab.crt = QStringLiteral("1");
    // The regime is taken from the note's crt, set just above, and not from the config key used in
    // other tests.
    nota.editor.csosn = QStringLiteral("102");
    nota.editor.aliquotaICMS = QStringLiteral("0,00");
    // Cleared so that the empty list below speaks for this call alone: 102 with a zero rate raises
    // no question.
    mensagens().limpar();
    EXPECT_TRUE(Valida_CST_CSOSN_Pela_NatOper(nota, ModoValidacaoCST::Item));
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(TributacaoItens, GravacaoDoItem)
{
    // Has to be set before the saves below, because Grava_Item compares the unit value with it.
    // The helper's default price is exactly 100 and therefore passes without a question.
    limitesValorUnitario().rValorUnitarioAlertaNFe = d("100");
    // Base 200 with 10 % reduction gives 180; 18 % of it 32,40. The order of a new row follows the grid.
    nota.itens << linha("000", "5,102", 1) << linha("000", "5,102", 2) << linha("000", "5,102", 3)
               << linha("000", "5,102", 4);
    editor("000", "18,00");
    nota.editor.baseICMS = d("200");
    nota.editor.reducao = d("10");
    // 2 × 90 makes a total of 180, unlike the base of 200 typed in. If the two were equal, the
    // base would be stored as 0, as in the next case. The 180 in BASE_CALC_ICMS comes from the
    // reduction and the one in VALOR_TOTAL from the price.
    nota.editor.valorUnitario = QStringLiteral("90");
    ASSERT_TRUE(Grava_Item(nota));
    const ItemNF& novo = nota.itens.last();
    EXPECT_EQ(novo.ORDEM, 5);
    EXPECT_EQ(novo.BASE_CALC_ICMS, d("180"));
    EXPECT_EQ(novo.VR_ICMS, d("32.40"));
    EXPECT_EQ(novo.VALOR_TOTAL, d("180"));
    // The editor helper sets no name, so this one is found through the product code P1.
    EXPECT_EQ(novo.NOME, QStringLiteral("ARROZ"));
    // A base equal to quantity × price is stored as 0; editing keeps the row's order.
    editor("000", "18,00");
    nota.editor.baseICMS = d("200");
    // These two fields turn the save into a replacement. The record number starts at 1, so 2 is
    // itens.at(1), and the grid stays at five rows.
    nota.sModoEdicaoItem = QStringLiteral("ALTERANDO_ITEM");
    nota.iRegistroItemEmEdicao = 2;
    ASSERT_TRUE(Grava_Item(nota));
    EXPECT_EQ(nota.itens.at(1).ORDEM, 2);
    EXPECT_TRUE(nota.itens.at(1).BASE_CALC_ICMS.isZero());
    EXPECT_EQ(nota.itens.size(), 5);

    // The unit value at the threshold passes; one cent above asks, and "Trocar Valor" stops.
    editor();
    nota.editor.valorUnitario = QStringLiteral("100,01");
    mensagens().responder(RespNao);
    EXPECT_FALSE(Grava_Item(nota));
    EXPECT_TRUE(mensagens().exibiu(t("Valor Unitário")));
    EXPECT_EQ(nota.itens.size(), 5);
    nota.editor.valorUnitario = QStringLiteral("100,00");
    EXPECT_TRUE(Grava_Item(nota));

    // prepara spoils a good editor, titulo is the message title expected for it and resposta is
    // the answer to queue.
    struct Caso {
        std::function<void(EditorItemNF&)> prepara;
        const char* titulo;
        int resposta;
    };
    for (const Caso& c : {
             Caso { [](EditorItemNF& e) { e.cst = QStringLiteral("020"), e.beneficio = QStringLiteral("DF12345"); },
                 "ERRO Cód. Benefício Fiscal", RespOK },
             Caso { [](EditorItemNF& e) { e.cstPisCofins = QStringLiteral("07"); }, "ERRO Alíquota do Pis/Cofins",
                 RespOK },
             Caso { [](EditorItemNF& e) { e.cstPisCofins = QStringLiteral("10"); }, "ERRO CST Pis/Cofins", RespOK },
             Caso { [](EditorItemNF& e) { e.aliquotaIPI = d("5"); }, "Erro [CST do IPI] / [Alíquota de IPI]", RespOK },
             Caso { [](EditorItemNF& e) { e.reducao = d("-1"); }, "Erro [Aliquota de Redução de BC do ICMS]", RespOK },
         }) {
        // The editor is filled before prepara runs; the other way round would wipe out the fault
        // just made. Starting afresh for each case lets the title show which check refused.
        editor();
        c.prepara(nota.editor);
        // Counted anew in each pass, because a refusal must leave the grid as it was whatever the
        // earlier steps saved.
        const int antes = int(nota.itens.size());
        mensagens().responder(c.resposta);
        EXPECT_FALSE(Grava_Item(nota)) << c.titulo;
        EXPECT_EQ(mensagens().registros().last().titulo, t(c.titulo));
        EXPECT_EQ(nota.itens.size(), antes);
    }
    // CST 04 to 09 of PIS/COFINS with rates: the rates are zeroed.
    EXPECT_TRUE(nota.editor.aliqPis.isZero() || nota.editor.cstPisCofins != QLatin1String("07"));
    editor();
    nota.editor.cstPisCofins = QStringLiteral("09");
    mensagens().responder(RespOK);
    // The rates are set to zero, yet the call still answers false: the adjusted item stays in the
    // editor and is not saved by this call.
    EXPECT_FALSE(Grava_Item(nota));
    EXPECT_TRUE(nota.editor.aliqPis.isZero());
    EXPECT_TRUE(nota.editor.aliqCofins.isZero());
    // CST 05 only informs; different PIS/COFINS than the nature's asks on a sale.
    editor();
    nota.editor.cstPisCofins = QStringLiteral("05");
    // The answers are used in order: OK closes the notice on CST 05, then yes accepts a PIS/COFINS
    // code that differs from the nature's.
    mensagens().responder({ RespOK, RespSim });
    EXPECT_TRUE(Grava_Item(nota));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("CST 05 Pis/Cofins")));
    // A differentiated PIS/COFINS base locks the closing's amounts.
    editor();
    // A discount is put in beforehand so that its removal can be seen. The PIS base of 150 differs
    // from the item's 2 × 100 = 200, which is what makes the base a differentiated one.
    nota.totais.descVr = d("5");
    nota.editor.bcPis = d("150");
    mensagens().responder(RespOK);
    EXPECT_TRUE(Grava_Item(nota));
    EXPECT_TRUE(nota.paineis.totaisBloqueados);
    EXPECT_TRUE(nota.totais.descVr.isZero());
    EXPECT_EQ(nota.itens.last().VR_BC_PIS_Q07, d("150"));
}

TEST_F(TributacaoItens, DialogosDasBases)
{
    // The editor has no PIS or COFINS base yet, so the dialog starts from the amount passed in.
    BasesPisCofins b = Bases_PisCofins_Iniciais(nota, d("80"));
    EXPECT_EQ(b.pis, d("80"));
    b = { d("150"), d("0") };
    // Leaving the PIS field copies its value to COFINS only while COFINS is zero: 150 and 0 become
    // 150 and 150, but a 90 already typed is kept.
    Sai_Base_Pis(b);
    EXPECT_EQ(b.cofins, d("150"));
    b = { d("150"), d("90") };
    Sai_Base_Pis(b);
    EXPECT_EQ(b.cofins, d("90"));
    editor();
    // The helper has filled in rates and a CST, and a base is added here, so each value that the
    // call resets starts out different from its result.
    nota.editor.bcPis = d("10");
    Zera_Base_PisCofins(nota);
    EXPECT_EQ(nota.editor.cstPisCofins, QStringLiteral("08"));
    EXPECT_TRUE(nota.editor.aliqPis.isZero() && nota.editor.bcPis.isZero());
    // A base already in the editor wins over the one offered: 55 is kept and 80 is ignored.
    nota.editor.baseICMS = d("55");
    EXPECT_EQ(Base_ICMS_Inicial(nota, d("80")), d("55"));
}

// A new installation: every product of the demo data goes out under its own CFOPs with its own CST and CSOSN
// without the nature refusing them, and each nature's first suggestion is one it accepts.
class NaturezasDaInstalacao : public BancoTeste { };

TEST_F(NaturezasDaInstalacao, AceitamOsCodigosDosProdutos)
{
    QSqlQuery produtos = Executa_Select(QStringLiteral(
        "SELECT CODIGO, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, CST_PARA_FORA, CSOSN_PARA_FORA, "
        "CFOP_PADRAO_PARA_FORA FROM PRODUTOS"));
    int conferidos = 0;
    while (produtos.next()) {
        // Columns 1 and 4 hold the CST of the two groups, inside and outside the state; the CSOSN
        // is one further on and the CFOP two. The order of the fields in the SELECT must therefore
        // stay as it is.
        for (int coluna : { 1, 4 }) {
            // The table gives the CFOP with a point, while the lookups here take it with a comma,
            // as in 5,102.
            const QString cfop = textoDoCampo(produtos, coluna + 2).replace(QLatin1Char('.'), QLatin1Char(','));
            // Drops the origin digit, since the natures list two-digit codes: 000 is looked up as
            // 00.
            const QString cst = textoDoCampo(produtos, coluna).trimmed().mid(1, 2);
            const QString csosn = textoDoCampo(produtos, coluna + 1).trimmed();
            SCOPED_TRACE((textoDoCampo(produtos, 0) + QLatin1Char(' ') + cfop).toStdString());
            EXPECT_TRUE(Esta_Na_Lista(cst, Coluna_Natureza(cfop, "CST_ICMS_VALIDACAO"))) << cst.toStdString();
            EXPECT_TRUE(Esta_Na_Lista(csosn, Coluna_Natureza(cfop, "CSOSN_VALIDACAO"))) << csosn.toStdString();
            ++conferidos;
        }
    }
    // Guards against a loop that checks nothing: with two CFOPs per product, at least three
    // products must have been read.
    EXPECT_GE(conferidos, 6);
    QSqlQuery naturezas
        = Executa_Select(QStringLiteral("SELECT CODIGO_NATUREZA, CST_ICMS_SUGESTAO, CST_ICMS_VALIDACAO, "
                                        "CSOSN_SUGESTAO, CSOSN_VALIDACAO FROM NAT_OPER"));
    while (naturezas.next()) {
        SCOPED_TRACE(textoDoCampo(naturezas, 0).toStdString());
        // The lists are fenced with bars, so the first code begins at position 1, with two digits
        // for a CST and three for a CSOSN: |101|102| gives 101.
        EXPECT_TRUE(Esta_Na_Lista(textoDoCampo(naturezas, 1).mid(1, 2), textoDoCampo(naturezas, 2)));
        EXPECT_TRUE(Esta_Na_Lista(textoDoCampo(naturezas, 3).mid(1, 3), textoDoCampo(naturezas, 4)));
    }
}

} // namespace
} // namespace pellurix::nfe
