#include "nfce/PreencheNFCe.h"

#include "DocumentoTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/tests/CatalogoNFe.h"
#include "nfce/CloneNFC.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/sefaz/TotaisSefaz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <clocale>

namespace pellurix {
namespace {

using dfe::nfe::TDfxNFe;
using dfe::nfe::TNFe;

class PreencheNFCe : public teste::NFCeTeste {
protected:
    void SetUp() override
    {
        NFCeTeste::SetUp();
        if (HasFatalFailure())
            return;
        componente.InicializarNFe();
        componente.Configuracoes().Geral().SetModeloDF(dfe::nfe::TdfxModeloDF::moNFCe);
        componente.Configuracoes().WebServices().Ambiente = dfe::TdfxTipoAmbiente::taHomologacao;
        componente.Configuracoes().WebServices().setUF(QStringLiteral("SP"));
        componente.Configuracoes().Arquivos().Salvar = false;
        nfc = NovaNFC(pedido, 0, QStringLiteral("1")).chave;
        ASSERT_GT(nfc, 0);
        // A consumer identified in full, in the issuer's city.
        sql(QStringLiteral(
            "UPDATE VEN_NF SET CGC_CPF = '529.982.247-25', NOME_CLI = 'MARIA DA SILVA', "
            "ENDERECO_CLI = 'RUA A', NUMERO_ENDERECO = '10', BAIRRO_CLI = 'CENTRO', CIDADE_CLI = 'SAO PAULO', "
            "CODIGO_CIDADE = '3550308', ESTADO_CLI = 'SP', CEP_CLI = '01002-000' WHERE CHAVE_TABELA = %1")
                .arg(nfc));
        sql(QStringLiteral(
            "UPDATE VEN_ITENS SET NCM = '48202000', CFOP_ITENS = '5.102', CSOSN = '102' WHERE CHAVE_TABELA = %1")
                .arg(nfc));
        preenchedor.definirFilial(QStringLiteral("1"));
    }
    // The note as the writer gives it, with the random code fixed.
    QString gerar(bool contingencia = false)
    {
        preenchedor.Gerar_DataSet(componente, nfc, contingencia);
        nota().NFe.Ide.cNF = 12345678;
        return nota().GerarXML();
    }
    dfe::nfe::NotaFiscal& nota() { return componente.NotasFiscais()[0]; }
    void sql(const QString& comando) { ASSERT_TRUE(Executa_SQL_Transacao(comando, QStringLiteral("teste"))); }
    // The document's lines, one of each, by their total and their value net of the line's discount, CST 00 at
    // 18 %: the first rewrites line 1, the others copy it.
    struct LinhaComDesconto {
        const char *total, *liquido;
    };
    void linhas(std::initializer_list<LinhaComDesconto> lista)
    {
        const QString chave = QString::number(nfc);
        int ordem = 0;
        for (const LinhaComDesconto& l : lista) {
            if (++ordem == 1)
                sql(QStringLiteral("UPDATE VEN_ITENS SET VALOR_TOTAL = %1, VALOR_UNITARIO = %1, QTDE = 1, "
                                   "VALOR_TOTAL_COM_DESCONTO = %2, SITUACAO_TRIB = '000', ALIQUOTA_ICMS = 18 "
                                   "WHERE CHAVE_TABELA = %3")
                        .arg(QLatin1String(l.total), QLatin1String(l.liquido), chave));
            else
                sql(QStringLiteral(
                    "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                    "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, NCM, CSOSN, SITUACAO_TRIB, ALIQUOTA_ICMS, CFOP_ITENS) "
                    "SELECT CHAVE_TABELA, %1, CODIGO_PRODUTO, 1, %2, %2, %3, NCM, CSOSN, SITUACAO_TRIB, "
                    "ALIQUOTA_ICMS, CFOP_ITENS FROM VEN_ITENS WHERE CHAVE_TABELA = %4 AND ORDEM = 1")
                        .arg(ordem)
                        .arg(QLatin1String(l.total), QLatin1String(l.liquido), chave));
        }
    }

    TDfxNFe componente;
    PreenchedorNFCe preenchedor;
    int nfc = 0;
};

// The seeded order, cloned and filled, signed with the test certificate: both series of the official schemas
// accept it, and it carries the order's values.
TEST_F(PreencheNFCe, DocumentoDoPedidoValidaNoEsquema)
{
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    const QString xml = gerar();
    ASSERT_TRUE(nota().Alertas.isEmpty()) << nota().Alertas.toStdString();
    const QString assinado = dfe::nfe::teste::assinar(xml);
    for (const char* serie : { "PL_009_V4/nfe_v4.00.xsd", "PL_010/nfe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(assinado, QString::fromLatin1(serie)), QString()) << serie;
    const TNFe& n = nota().NFe;
    EXPECT_EQ(n.Ide.nNF, 1);
    EXPECT_EQ(n.Ide.serie, 1);
    EXPECT_NE(n.Ide.cNF, 0);
    EXPECT_EQ(n.Emit.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(n.Det.Count(), 1);
    EXPECT_EQ(n.Total.ICMSTot.vNF.valor(), Decimal(100));
    EXPECT_EQ(n.pag.Count(), 3);
    EXPECT_TRUE(xml.contains(QStringLiteral("<tPag>15</tPag>"))); // bank slips
    // The approximate taxes on 100,00 at 13,45 %, 17 % and 0 %, before the observations: the statement, the
    // item's vTotTrib and the note's total say the same 30,45.
    EXPECT_TRUE(n.InfAdic.infCpl.startsWith(QStringLiteral(
        "Valor aproximado dos Tributos Federais:R$13,45(13,45%);Estaduais:R$17,00(17,00%);Municipais:R$0,00(0,00%);")))
        << n.InfAdic.infCpl.toStdString();
    EXPECT_FALSE(n.InfAdic.infCpl.contains(QLatin1Char('<'))) << n.InfAdic.infCpl.toStdString();
    EXPECT_EQ(n.Det[0].Imposto.vTotTrib.valor(), Decimal::fromString(u"30.45"));
    EXPECT_EQ(n.Total.ICMSTot.vTotTrib.valor(), Decimal::fromString(u"30.45"));
    EXPECT_EQ(n.Ide.tpEmis, dfe::TdfxTipoEmissao::teNormal);
}

// The recipient: a CPF names the consumer (homologation text in homologation); without one no name is sent; the
// branch's CPF question stores the answer, but never in contingency, which also sets its own fields.
TEST_F(PreencheNFCe, DestinatarioEContingencia)
{
    sql(QStringLiteral("UPDATE VEN_NF SET CGC_CPF = '123.456.789-01', NOME_CLI = 'MARIA' WHERE CHAVE_TABELA = %1")
            .arg(nfc));
    gerar();
    EXPECT_EQ(nota().NFe.Dest.CNPJCPF, QStringLiteral("12345678901"));
    EXPECT_EQ(nota().NFe.Dest.xNome, QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"));

    sql(QStringLiteral(
        "UPDATE VEN_NF SET CGC_CPF = '', NOME_CLI = '', ENDERECO_CLI = '', NUMERO_ENDERECO = '', "
        "BAIRRO_CLI = '', CIDADE_CLI = '', CODIGO_CIDADE = '', ESTADO_CLI = '', CEP_CLI = '', FONE_FAX = '' "
        "WHERE CHAVE_TABELA = %1")
            .arg(nfc));
    config("NOTA_FISCAL_CONSUMIDOR-PERGUNTAR_SEMPRE_CPF_NA_NOTA", QStringLiteral("S"));
    gerar(true);
    EXPECT_EQ(nota().NFe.Dest.CNPJCPF, QString());
    EXPECT_EQ(nota().NFe.Dest.xNome, QString());
    EXPECT_EQ(nota().NFe.Ide.tpEmis, dfe::TdfxTipoEmissao::teOffLine);
    EXPECT_EQ(nota().NFe.Ide.xJust, QStringLiteral("Documento emitido em contingencia por falta de conexao"));
    EXPECT_TRUE(nota().NFe.Ide.dhCont.isValid());
}

// A branch and a consumer with alphanumeric CNPJs: both keep their letters, and the note's key (made by the
// library from the issuer's CNPJ) carries the issuer's.
TEST_F(PreencheNFCe, CNPJAlfanumericoMantemAsLetras)
{
    config("EMPRESA-CGC", QStringLiteral("12.ABC.345/01DE-35"));
    sql(QStringLiteral("UPDATE VEN_NF SET CGC_CPF = '98.XYZ.765/0001-57', NOME_CLI = 'CLIENTE ALFA' WHERE "
                       "CHAVE_TABELA = %1")
            .arg(nfc));
    const QString xml = gerar();
    EXPECT_EQ(nota().NFe.Emit.CNPJCPF, QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(nota().NFe.Dest.CNPJCPF, QStringLiteral("98XYZ765000157"));
    const QString chave = nota().NumID();
    ASSERT_EQ(chave.size(), 44) << chave.toStdString();
    EXPECT_EQ(chave.mid(6, 14), QStringLiteral("12ABC34501DE35"));
    EXPECT_TRUE(xml.contains(QStringLiteral(" Id=\"NFe") + chave + QLatin1Char('"'))) << xml.left(300).toStdString();
    EXPECT_TRUE(xml.contains(QLatin1String("<emit><CNPJ>12ABC34501DE35</CNPJ>"))) << xml.toStdString();
}

// The items from the document's rows: the header discount's residue on the largest line, the addition spread
// so the lines add up to the header's, a CFOP 5.933 line and a partner's service taxed by ISSQN (the partner's
// share named in the line), all in a note both schema series accept.
TEST_F(PreencheNFCe, ItensDasLinhasDoDocumento)
{
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    config("Nota_Fiscal_Eletronica_CRT", QStringLiteral("3"));
    const QString chave = QString::number(nfc);
    sql(QStringLiteral(
            "UPDATE VEN_ITENS SET VALOR_TOTAL = 10, VALOR_UNITARIO = 10, QTDE = 1, VALOR_TOTAL_COM_DESCONTO = "
            "9.667, ACRESC_I17A = 3, SITUACAO_TRIB = '000', ALIQUOTA_ICMS = 18, CST_PIS_COFINS = '01', "
            "ALIQ_PIS = 1.65, VR_PIS_Q09 = 0.16 WHERE CHAVE_TABELA = ")
        + chave);
    const struct {
        int ordem, acrescimo;
        const char* cfop;
    } kLinhas[] = { { 2, 3, "5.102" }, { 3, 0, "5.102" }, { 4, 0, "5.933" } };
    for (const auto& l : kLinhas)
        sql(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                           "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, NCM, CSOSN, SITUACAO_TRIB, ALIQUOTA_ICMS, "
                           "ACRESC_I17A, CFOP_ITENS) SELECT CHAVE_TABELA, %1, CODIGO_PRODUTO, 1, VALOR_UNITARIO, "
                           "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, NCM, CSOSN, SITUACAO_TRIB, ALIQUOTA_ICMS, %2, '%3' "
                           "FROM VEN_ITENS WHERE CHAVE_TABELA = %4 AND ORDEM = 1")
                .arg(l.ordem)
                .arg(l.acrescimo)
                .arg(QLatin1String(l.cfop), chave));
    sql(QStringLiteral("UPDATE VEN_ITENS SET VALOR_TOTAL = 5, VALOR_UNITARIO = 5, VALOR_TOTAL_COM_DESCONTO = 5, "
                       "ALIQUOTA_ICMS = 2 WHERE ORDEM = 4 AND CHAVE_TABELA = ")
        + chave);
    sql(QStringLiteral("UPDATE VEN_BASIC SET ACRESC_W15 = 5, DESCONTO_TOTAL_VR = 1 WHERE CHAVE_TABELA = ") + chave);
    // A service by a partner technician taking 40 %.
    sql(QStringLiteral("INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, PARCEIRO, CNPJ_MEI) VALUES (7, 'JOAO MEI', 1, 'S', "
                       "'12.345.678/0001-95')"));
    sql(QStringLiteral(
        "INSERT INTO FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO) VALUES (7, 8, 1, 40)"));
    sql(QStringLiteral("UPDATE SERVICOS SET ALIQ_ISSQN = 5 WHERE CODIGO = 1"));
    sql(QStringLiteral("INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM, QTDE, VALOR_UNITARIO, DESCRICAO, CODIGO_SERVICO, "
                       "TECNICO) VALUES (%1, 1, 2, 50, 'INSTALACAO', 1, 7)")
            .arg(nfc));

    const QString xml = gerar();
    ASSERT_TRUE(nota().Alertas.isEmpty()) << nota().Alertas.toStdString();
    const TNFe& n = nota().NFe;
    ASSERT_EQ(n.Det.Count(), 5);
    const auto desc = [&](int i) { return n.Det[i].Prod.vDesc.valor(); };
    const auto outro = [&](int i) { return n.Det[i].Prod.vOutro.valor(); };
    EXPECT_EQ(desc(0), Decimal::fromString(u"0.34")); // the first of the largest lines takes the residue
    EXPECT_EQ(desc(1), Decimal::fromString(u"0.33"));
    EXPECT_EQ(desc(2), Decimal::fromString(u"0.33"));
    EXPECT_EQ(outro(0), Decimal(3));
    EXPECT_EQ(outro(1), Decimal(0)); // it would pass the header's 5,00
    EXPECT_EQ(outro(0) + outro(1) + outro(2) + outro(3), Decimal(5));
    EXPECT_EQ(n.Det[3].Prod.NCM, QStringLiteral("00"));
    EXPECT_EQ(n.Det[3].Imposto.ISSQN.vBC.valor(), Decimal(5));
    EXPECT_EQ(n.Det[4].Prod.nItem, 5);
    EXPECT_EQ(n.Det[4].Prod.CFOP, QStringLiteral("5933"));
    EXPECT_EQ(n.Det[4].Imposto.ISSQN.vBC.valor(), Decimal(60)); // the issuer's 60 % of 100,00
    EXPECT_EQ(n.Det[4].Imposto.ISSQN.vISSQN.valor(), Decimal(3));
    EXPECT_TRUE(n.Det[4].infAdProd.contains(QStringLiteral("CNPJ: 12345678000195 - JOAO MEI - R$ 40,00")))
        << n.Det[4].infAdProd.toStdString();
    EXPECT_EQ(n.Emit.IM, QStringLiteral("ISENTO"));
    // Three lines of 9,667 are 29,00 for the note: each item's base is what it sells for, 9,66 on the line whose
    // discount took the cent and 9,67 on the others.
    Decimal bases;
    for (int i = 0; i < n.Det.Count(); ++i)
        bases += n.Det[i].Imposto.ICMS.vBC.valor();
    EXPECT_EQ(n.Det[0].Imposto.ICMS.vBC.valor(), Decimal::fromString(u"9.66"));
    EXPECT_EQ(n.Det[2].Imposto.ICMS.vBC.valor(), Decimal::fromString(u"9.67"));
    EXPECT_EQ(n.Total.ICMSTot.vBC.valor(), Decimal::fromString(u"29.00"));
    EXPECT_EQ(bases, n.Total.ICMSTot.vBC.valor());
    // The PIS of the totals is the items' (the first line's 0,16), as the authority sums it.
    EXPECT_EQ(n.Det[0].Imposto.PIS.vPIS.valor(), Decimal::fromString(u"0.16"));
    EXPECT_EQ(n.Total.ICMSTot.vPIS.valor(), Decimal::fromString(u"0.16"));
    const QString assinado = dfe::nfe::teste::assinar(xml);
    for (const char* serie : { "PL_009_V4/nfe_v4.00.xsd", "PL_010/nfe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(assinado, QString::fromLatin1(serie)), QString()) << serie;
}

// The largest line has no discount of its own: the cent the items' rounding lost goes on the largest line that has
// one, and the items' discounts add up to the note's (the authority refuses a note whose do not, 537).
TEST_F(PreencheNFCe, CentavoDoDescontoNaMaiorLinhaComDesconto)
{
    const QString chave = QString::number(nfc);
    linhas({ { "10", "10" }, { "3", "2.667" }, { "4", "3.667" }, { "3", "2.667" } });
    sql(QStringLiteral("UPDATE VEN_BASIC SET DESCONTO_TOTAL_VR = 1 WHERE CHAVE_TABELA = ") + chave);
    const QString xml = gerar();
    const TNFe& n = nota().NFe;
    ASSERT_EQ(n.Det.Count(), 4);
    EXPECT_EQ(n.Det[0].Prod.vDesc.valor(), Decimal());
    EXPECT_EQ(n.Det[1].Prod.vDesc.valor(), Decimal::fromString(u"0.33"));
    EXPECT_EQ(n.Det[2].Prod.vDesc.valor(), Decimal::fromString(u"0.34"));
    EXPECT_EQ(n.Det[3].Prod.vDesc.valor(), Decimal::fromString(u"0.33"));
    EXPECT_EQ(n.Total.ICMSTot.vDesc.valor(), Decimal(1));
    // As the authority adds the items' up.
    EXPECT_EQ(teste::Somas_Itens_NFe(xml).value(QStringLiteral("vDesc")), Decimal(1));
}

// A discount of 35 % on three lines: the cent the items' rounding took from the note's 4,16 comes back on the largest
// line (vDesc 1,70), and each item's ICMS base is what that item sells for on the note, 3,19 on the last (not 3,17
// with the first two at 1,63 and 2,93 above their own 1,62 and 2,92); the note's base is their sum.
TEST_F(PreencheNFCe, BaseDoIcmsDeCadaItemEOSeuValorLiquido)
{
    config("Nota_Fiscal_Eletronica_CRT", QStringLiteral("3"));
    const QString chave = QString::number(nfc);
    linhas({ { "2.50", "1.625" }, { "4.50", "2.925" }, { "4.89", "3.1785" } });
    sql(QStringLiteral("UPDATE VEN_BASIC SET DESCONTO_TOTAL_VR = 4.16 WHERE CHAVE_TABELA = ") + chave);
    const QString xml = gerar();
    const TNFe& n = nota().NFe;
    ASSERT_EQ(n.Det.Count(), 3);
    const struct {
        const char *vDesc, *vBC, *vICMS;
    } kEsperado[] = { { "0.88", "1.62", "0.29" }, { "1.58", "2.92", "0.53" }, { "1.70", "3.19", "0.57" } };
    const auto centavos = [](const Decimal& v) { return v.toString(2).toStdString(); };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& prod = n.Det[i].Prod;
        const auto& icms = n.Det[i].Imposto.ICMS;
        EXPECT_EQ(centavos(prod.vDesc.valor()), kEsperado[i].vDesc);
        EXPECT_EQ(centavos(icms.vBC.valor()), kEsperado[i].vBC);
        EXPECT_EQ(centavos(icms.vBC.valor()), centavos(prod.vProd.valor() - prod.vDesc.valor()));
        EXPECT_EQ(centavos(icms.vICMS.valor()), kEsperado[i].vICMS);
    }
    EXPECT_EQ(centavos(n.Total.ICMSTot.vBC.valor()), "7.73");
    EXPECT_EQ(centavos(n.Total.ICMSTot.vICMS.valor()), "1.39");
    // As the authority adds the items up.
    const auto somas = teste::Somas_Itens_NFe(xml);
    EXPECT_EQ(centavos(somas.value(QStringLiteral("vBC"))), "7.73");
    EXPECT_EQ(centavos(somas.value(QStringLiteral("vICMS"))), "1.39");
    EXPECT_EQ(centavos(somas.value(QStringLiteral("vDesc"))), "4.16");
}

// Outside the Federal District the waiter's charge also goes on the note as a service (the ISSQN group): the totals
// count it as one, as the authority adds the items up (its value among the products' was refused, 564).
TEST_F(PreencheNFCe, TaxaDoGarcomForaDoDFContaComoServico)
{
    config("Nota_Fiscal_Eletronica_CRT", QStringLiteral("3"));
    config("PEDIDO-COD_PROD_REF_SERVICO_GARCON", QStringLiteral("GARCOM"));
    sql(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA) VALUES ('GARCOM', 'GARCOM', "
                       "'TAXA DE SERVICO', 'UN')"));
    linhas({ { "10.00", "10.00" }, { "1.00", "1.00" } });
    sql(QStringLiteral("UPDATE VEN_ITENS SET CODIGO_PRODUTO = 'GARCOM' WHERE ORDEM = 2 AND CHAVE_TABELA = %1")
            .arg(nfc));
    const QString xml = gerar();
    const TNFe& n = nota().NFe;
    ASSERT_EQ(n.Det.Count(), 2);
    EXPECT_EQ(n.Det[1].Imposto.ISSQN.vBC.valor(), Decimal(1));
    EXPECT_EQ(n.Total.ICMSTot.vProd.valor(), Decimal(10));
    EXPECT_EQ(n.Total.ISSQNtot.vServ.valor(), Decimal(1));
    const teste::RejeicaoTotais r = teste::Confere_Totais_NFe(xml);
    EXPECT_EQ(r.cStat, 0) << r.xMotivo.toStdString();
}

// Every nature the payment-plan register offers, by the layout's current table of payment forms; the NF-e
// takes its forms from the same routine.
TEST_F(PreencheNFCe, FormaDePagamentoPelaNatureza)
{
    const struct {
        const char* natureza;
        const char* tPag;
    } kCasos[] = { { "DINHEIRO", "01" }, { "CHEQ VISTA", "02" }, { "CARTAO DEB", "04" }, { "TICKET", "11" },
        { "ACUMULATIVO", "05" }, { "BOLETO", "15" }, { "CHEQ PRE", "02" }, { "CARTAO CRE", "03" },
        { "PROMISSORIA", "05" }, { "CARNE", "05" }, { "CHQ C/CONS.", "02" }, { "PIX", "17" }, { "OUTROS", "99" },
        { "cheque", "02" }, { "Cartao Deb", "04" }, { "boleto", "15" }, { "Vale Refeição", "99" }, { "", "99" } };
    for (const auto& c : kCasos)
        EXPECT_EQ(Forma_Pagamento_Natureza(QString::fromUtf8(c.natureza)), QLatin1String(c.tPag)) << c.natureza;
}

// A cash payment above the total: outside the Federal District the cash line holds what was handed and the
// note states the change; in the District the line holds the cash less the change, so the note states none
// (a change beside payments that only reach the total is refused, 869).
TEST_F(PreencheNFCe, TrocoConformeALinhaDeDinheiro)
{
    const QString total
        = Consulta_Valor_SQL(QStringLiteral("SELECT VR_TOTAL_LIQUIDO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nfc })
              .toString();
    const struct {
        const char* linha; // the cash line over the total
        const char* vTroco;
    } kCasos[] = { { "+ 30", "30.00" }, { "+ 0", "0.00" } };
    for (const auto& c : kCasos) {
        sql(QStringLiteral("DELETE FROM VEN_PLANO WHERE CHAVE_TABELA = %1").arg(nfc));
        sql(QStringLiteral(
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (%1, 1, "
            "1, CURRENT_DATE, %2 %3)")
                .arg(QString::number(nfc), total, QLatin1String(c.linha)));
        sql(QStringLiteral("UPDATE VEN_BASIC SET TROCO = 30 WHERE CHAVE_TABELA = %1").arg(nfc));
        componente.NotasFiscais().Clear();
        gerar();
        EXPECT_EQ(nota().NFe.pag.vTroco.valor().toString(2), QLatin1String(c.vTroco)) << c.linha;
    }
}

// The sale's payment lines keep the money taken, while goods returned after the sale leave its items (and the note's
// total); the note's lines follow its total and change, as the authority adds them up (865, 866, 869).
TEST_F(PreencheNFCe, PagamentosSeguemOTotalDaNota)
{
    const Decimal total = Decimal::fromString(
        Consulta_Valor_SQL(QStringLiteral("SELECT VR_TOTAL_LIQUIDO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nfc })
            .toString());
    const auto d = [](const char* v) { return Decimal::fromString(QString::fromLatin1(v)); };
    const struct {
        const char* nome;
        QList<Decimal> linhas; // above the total: goods returned, or the change handed back
        const char* troco;
        QList<Decimal> vPag;
        const char* vTroco;
    } kCasos[] = {
        { "devolvido, sem troco", { total + d("21.90") }, "0", { total }, "0.00" },
        { "devolvido, com troco", { total + d("22.94") }, "1.04", { total + d("1.04") }, "1.04" },
        { "devolvido da segunda linha", { total - d("10"), d("31.90") }, "0", { total - d("10"), d("10") }, "0.00" },
        { "segunda linha inteira devolvida", { total, d("21.90") }, "0", { total }, "0.00" },
        { "troco sem devolução", { total + d("30") }, "30", { total + d("30") }, "30.00" },
        { "dinheiro já sem o troco", { total }, "30", { total }, "0.00" },
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("DELETE FROM VEN_PLANO WHERE CHAVE_TABELA = %1").arg(nfc));
        for (qsizetype i = 0; i < c.linhas.size(); ++i)
            sql(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES "
                               "(%1, %2, 1, CURRENT_DATE, %3)")
                    .arg(nfc)
                    .arg(i + 1)
                    .arg(c.linhas[i].toString(2)));
        sql(QStringLiteral("UPDATE VEN_BASIC SET TROCO = %1 WHERE CHAVE_TABELA = %2")
                .arg(QLatin1String(c.troco))
                .arg(nfc));
        componente.NotasFiscais().Clear();
        const QString xml = gerar();
        const teste::RejeicaoTotais rejeicao = teste::Confere_Totais_NFe(xml);
        EXPECT_EQ(rejeicao.cStat, 0) << rejeicao.xMotivo.toStdString();
        QStringList vPag, esperados;
        for (int i = 0; i < nota().NFe.pag.Count(); ++i)
            vPag << nota().NFe.pag[i].vPag.valor().toString(2);
        for (const Decimal& v : c.vPag)
            esperados << v.toString(2);
        EXPECT_EQ(vPag, esperados);
        EXPECT_EQ(nota().NFe.pag.vTroco.valor().toString(2), QLatin1String(c.vTroco));
    }
}

// The technical responsible needs its CSRT id: a blank one stops the filling with the group's text.
TEST_F(PreencheNFCe, ResponsavelTecnicoSemIdentificador)
{
    config("ENVIA_RESPONSAVEL_TECNICO", QStringLiteral("1"));
    config("IDCSRT_RESPONSAVEL_TECNICO", QString());
    try {
        preenchedor.Gerar_DataSet(componente, nfc, false);
        FAIL() << "preencheu sem o identificador do CSRT";
    } catch (const Erro& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral(
            "Erro ao gerar os dados do NFCe(DadosResponsavelTecnicoDFX). Informações Técnicas do Erro: ")));
    }
}

// A document without lines (its sale's lines all went back before it was made) is refused before anything is built:
// the authority's schema has no note without items, and a contingency note of it would be printed and kept.
TEST_F(PreencheNFCe, DocumentoSemItensRecusado)
{
    sql(QStringLiteral("DELETE FROM VEN_ITENS WHERE CHAVE_TABELA = %1").arg(nfc));
    for (const bool contingencia : { false, true }) {
        SCOPED_TRACE(contingencia ? "contingência" : "normal");
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_THROW(preenchedor.Gerar_DataSet(componente, nfc, contingencia), Erro);
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não tem itens"))) << "recusa sem palavra";
        EXPECT_EQ(componente.NotasFiscais().Count(), 0);
    }
}

// The issuer's rows are read once per fill, and again by the next fill: 20 more of them cost 20 rows read per fill,
// and a name changed between two fills is the one the second note carries.
TEST_F(PreencheNFCe, DadosDoEmitenteLidosUmaVezPorPreenchimento)
{
    const auto lidasNoPreenchimento = [&] {
        const qint64 antes = teste::linhasDaConexao({ QStringLiteral("CONFIG") }, teste::ContadorDeLinhas::Lidas);
        gerar();
        return teste::linhasDaConexao({ QStringLiteral("CONFIG") }, teste::ContadorDeLinhas::Lidas) - antes;
    };
    const qint64 semOutras = lidasNoPreenchimento();
    for (int i = 0; i < 20; ++i)
        config(QStringLiteral("EMPRESA-OUTRA_%1").arg(i).toLatin1().constData(), QStringLiteral("X"));
    EXPECT_EQ(lidasNoPreenchimento() - semOutras, 20);
    config("EMPRESA-NOME", QStringLiteral("OUTRO NOME LTDA"));
    gerar();
    EXPECT_EQ(nota().NFe.Emit.xNome, QStringLiteral("OUTRO NOME LTDA"));
}

constexpr const char* kSaidaLocale = "PELLURIX_NFCE_SAIDA_LOCALE";

// The same note under the C locale and under Brazilian Portuguese (decimal comma, other date names): the same
// bytes. The second run is this test program started again with the other locale.
TEST_F(PreencheNFCe, MesmosBytesEmDoisLocales)
{
    QTemporaryDir locais;
    const QString saida = pasta(QStringLiteral("pt_BR.xml"));
    QProcess gerarLocale;
    gerarLocale.start(QStringLiteral("localedef"),
        { QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
            QDir(locais.path()).filePath(QStringLiteral("pt_BR.UTF-8")) });
    ASSERT_TRUE(gerarLocale.waitForFinished(60000));
    ASSERT_EQ(gerarLocale.exitCode(), 0) << gerarLocale.readAllStandardError().toStdString();

    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOCPATH"), locais.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
    env.insert(QString::fromLatin1(kSaidaLocale), saida);
    filho.setProcessEnvironment(env);
    filho.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=PreencheNFCe.DISABLED_GeraNoLocaleDoAmbiente") });
    ASSERT_TRUE(filho.waitForFinished(120000));
    ASSERT_EQ(filho.exitCode(), 0) << filho.readAllStandardOutput().toStdString();

    const QString xml = gerar();
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), xml.toUtf8());
}

TEST_F(PreencheNFCe, DISABLED_GeraNoLocaleDoAmbiente)
{
    const QString saida = qEnvironmentVariable(kSaidaLocale);
    ASSERT_FALSE(saida.isEmpty()) << "só roda chamado pelo teste dos dois locales";
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr) << "locale pt_BR indisponível";
    ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
    QLocale::setDefault(QLocale::system());
    const QString xml = gerar();
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
}

} // namespace
} // namespace pellurix
