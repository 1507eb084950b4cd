#include "nfe/emission/tests/EmissaoNFeTeste.h"

#include <QRegularExpression>
#include <functional>

// The taxes of an item as a table: each case one saved NF of one item, filled, signed and schema-checked;
// the ICMS group carries exactly its fields and the amounts are the ones the rules give.
namespace pellurix::nfe::teste {
namespace {

// The element names inside the first <grupo>...</grupo> of the document, in order (the wrapper included).
QString elementos(const QString& xml, const QString& grupo)
{
    const int inicio = xml.indexOf(QLatin1Char('<') + grupo + QLatin1Char('>'));
    const int fim = xml.indexOf(QStringLiteral("</") + grupo + QLatin1Char('>'), inicio);
    if (inicio < 0 || fim < 0)
        return QStringLiteral("(sem grupo)");
    QStringList nomes;
    static const QRegularExpression abre(QStringLiteral("<([A-Za-z0-9]+)>"));
    for (const QRegularExpressionMatch& m : abre.globalMatch(xml.mid(inicio, fim - inicio)))
        nomes << m.captured(1);
    return nomes.join(QLatin1Char(' '));
}

struct CasoImposto {
    const char* nome;
    std::function<void(NFTeste&)> montar;
    const char* grupo; // group whose elements are compared ("" for none)
    const char* elementos;
    QStringList presentes; // fragments the XML carries
    QStringList mensagens = {}; // boxes the filling shows
};

class ImpostosNFe : public EmissaoNFeTeste { };

TEST_F(ImpostosNFe, CadaTributacaoComSeusCamposEValores)
{
    executarSql({ "insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('DF', "
                  "'SP', 12)",
        "insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('SP', 'SP', 18)",
        "insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('DF', 'RJ', 5)",
        "insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('RJ', 'RJ', 20)",
        "insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('DF', 'DF', 18)" });
    const auto item = [](NFTeste& nf, const char* unitario = "10.99") {
        ItemTeste i;
        i.unitario = d(unitario);
        i.aliquotaICMS = Decimal(18);
        nf.itens = { i };
    };
    const auto simples = [&](const char* csosn) {
        return [=](NFTeste& nf) {
            item(nf);
            nf.nf[QStringLiteral("CRT")] = QStringLiteral("1");
            nf.itens[0].csosn = QString::fromLatin1(csosn);
        };
    };
    const auto cst = [&](const char* situacao) {
        return [=](NFTeste& nf) {
            item(nf);
            nf.itens[0].situacao = QString::fromLatin1(situacao);
        };
    };
    const auto consumidorSP = [](NFTeste& nf) {
        nf.itens[0].cfop = QStringLiteral("6,102");
        nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
    };
    const auto pis = [&](const char* codigo) {
        return [=](NFTeste& nf) {
            item(nf);
            nf.itens[0].cstPisCofins = QString::fromLatin1(codigo);
            nf.itens[0].aliqPis = d("1.65");
            nf.itens[0].aliqCofins = d("7.60");
            nf.itens[0].vPis = d("0.18");
            nf.itens[0].vCofins = d("0.84");
        };
    };
    const std::vector<CasoImposto> casos = {
        { "CSOSN 101", simples("101"), "ICMS", "ICMS ICMSSN101 orig CSOSN pCredSN vCredICMSSN", {} },
        { "CSOSN 102", simples("102"), "ICMS", "ICMS ICMSSN102 orig CSOSN", {} },
        { "CSOSN 201", simples("201"), "ICMS",
            "ICMS ICMSSN201 orig CSOSN modBCST vBCST pICMSST vICMSST pCredSN vCredICMSSN", {} },
        { "CSOSN 900", simples("900"), "ICMS", "ICMS ICMSSN900 orig CSOSN modBC vBC pICMS vICMS",
            {} }, // the writer leaves out the empty ST group
        { "CST 00, 18 % de 10,99 truncado", cst("000"), "ICMS", "ICMS ICMS00 orig CST modBC vBC pICMS vICMS",
            { QStringLiteral("<vBC>10.99</vBC><pICMS>18.0000</pICMS><vICMS>1.97</vICMS>") } },
        { "CST 00 arredondado",
            [&](NFTeste& nf) {
                cst("000")(nf);
                config(QStringLiteral("NFE_ARRED_TRUNC_ICMS"), QStringLiteral("A"));
            },
            "ICMS", "ICMS ICMS00 orig CST modBC vBC pICMS vICMS", { QStringLiteral("<vICMS>1.98</vICMS>") } },
        { "CST 10", cst("010"), "ICMS", "ICMS ICMS10 orig CST modBC vBC pICMS vICMS modBCST vBCST pICMSST vICMSST",
            {} },
        { "CST 20",
            [&](NFTeste& nf) {
                cst("020")(nf);
                nf.itens[0].reducao = Decimal(10);
            },
            "ICMS", "ICMS ICMS20 orig CST modBC pRedBC vBC pICMS vICMS", { QStringLiteral("<vBC>9.89</vBC>") } },
        // The retained values come as zeros: the component forces them (rejection 938).
        { "CST 60", cst("060"), "ICMS", "ICMS ICMS60 orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet",
            { QStringLiteral("<vICMSSTRet>0.00</vICMSSTRet>") } },
        { "CST 90", cst("090"), "ICMS", "ICMS ICMS90 orig CST modBC vBC pICMS vICMS", {} },
        { "FCP no estado",
            [&](NFTeste& nf) {
                cst("000")(nf);
                nf.itens[0].aliquotaFCP = Decimal(2);
                executarSql({ "update NAT_OPER set INCIDE_FCP = 1 where CODIGO_NATUREZA = 5.102" });
            },
            "ICMS", "ICMS ICMS00 orig CST modBC vBC pICMS vICMS pFCP vFCP",
            { QStringLiteral("<pFCP>2.0000</pFCP><vFCP>0.22</vFCP>"), QStringLiteral("<vFCP>0.22</vFCP>") } },
        { "consumidor de outro estado: só o FCP da partilha",
            [&](NFTeste& nf) {
                cst("000")(nf);
                nf.itens[0].aliquotaFCP = Decimal(2);
                consumidorSP(nf);
            },
            "ICMSUFDest",
            "ICMSUFDest vBCUFDest vBCFCPUFDest pFCPUFDest pICMSUFDest pICMSInter pICMSInterPart vFCPUFDest vICMSUFDest "
            "vICMSUFRemet",
            { QStringLiteral("<pICMSInter>12.00</pICMSInter>"), QStringLiteral("<vFCPUFDest>0.22</vFCPUFDest>"),
                QStringLiteral("<pICMS>12.0000</pICMS>") } },
        { "importado: 4 % na partilha",
            [&](NFTeste& nf) {
                cst("100")(nf);
                consumidorSP(nf);
            },
            "", "", { QStringLiteral("<pICMSInter>4.00</pICMSInter>") } },
        { "alíquota 5 vira 12 com aviso",
            [&](NFTeste& nf) {
                cst("000")(nf);
                consumidorSP(nf);
                nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("RJ");
                nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3304557");
            },
            "", "", { QStringLiteral("<pICMSInter>12.00</pICMSInter>") },
            { QStringLiteral("ERRO NA PARTILHA DO ICMS") } },
        { "IPI na venda",
            [&](NFTeste& nf) {
                cst("000")(nf);
                nf.itens[0].aliquotaIPI = Decimal(10);
                nf.itens[0].cstIPI = QStringLiteral("50");
                nf.nf[QStringLiteral("VR_IPI")] = QVariant::fromValue(d("1.10"));
            },
            "IPI", "IPI cEnq IPITrib CST vBC pIPI vIPI",
            { QStringLiteral("<vBC>10.99</vBC><pIPI>10.0000</pIPI><vIPI>1.10</vIPI>") } },
        { "IPI devolvido",
            [&](NFTeste& nf) {
                cst("000")(nf);
                nf.itens[0].cfop = QStringLiteral("5,202");
                nf.itens[0].aliquotaIPI = Decimal(10);
                nf.itens[0].cstIPI = QStringLiteral("50");
                nf.nf[QStringLiteral("FINALIDADE")] = QStringLiteral("4");
                nf.nf[QStringLiteral("CHAVE_NF_REFERENCIADA")]
                    = QStringLiteral("53260111222333000181550010000000011000000014");
            },
            "impostoDevol", "impostoDevol pDevol IPI vIPIDevol",
            { QStringLiteral("<pDevol>100.00</pDevol>"), QStringLiteral("<vIPIDevol>1.10</vIPIDevol>") } },
        { "PIS 03", pis("03"), "PIS", "PIS PISQtde CST qBCProd vAliqProd vPIS", {} },
        { "PIS 04", pis("04"), "PIS", "PIS PISNT CST", {} },
        { "PIS 05", pis("05"), "PIS", "PIS PISNT CST", { QStringLiteral("<CST>05</CST>") } },
        { "PIS 99", pis("99"), "PIS", "PIS PISOutr CST vBC pPIS vPIS",
            { QStringLiteral("<vBC>10.99</vBC><pPIS>1.6500</pPIS><vPIS>0.18</vPIS>") } },
        { "CST 40 com benefício fiscal: desoneração",
            [&](NFTeste& nf) {
                cst("040")(nf);
                executarSql({ "update PRODUTOS set BENEFICIO_FISC = 'DF000123' where CODIGO = 'P1'" });
            },
            "ICMS", "ICMS ICMS40 orig CST vICMSDeson motDesICMS",
            { QStringLiteral("<cBenef>DF000123</cBenef>"),
                QStringLiteral("<vICMSDeson>1.98</vICMSDeson><motDesICMS>9</motDesICMS>") } },
        { "ISSQN com ramo de 2 dígitos",
            [&](NFTeste& nf) {
                item(nf, "100.00");
                nf.itens[0].produto = QStringLiteral("000000001.98");
                nf.itens[0].cfop = QStringLiteral("5,933");
                nf.itens[0].aliquotaICMS = Decimal(5);
                config(QStringLiteral("OS-RAMO_SERVICO"), QStringLiteral("14"));
            },
            "ISSQN", "ISSQN vBC vAliq vISSQN cMunFG cListServ indISS indIncentivo",
            { QStringLiteral("<cListServ>14.01</cListServ>"), QStringLiteral("<vISSQN>5.00</vISSQN>") } },
    };
    for (const CasoImposto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        config(QStringLiteral("NFE_ARRED_TRUNC_ICMS"), QString());
        config(QStringLiteral("OS-RAMO_SERVICO"), QString());
        NFTeste nf;
        caso.montar(nf);
        gravar(nf);
        for (int i = 0; i < caso.mensagens.size(); ++i)
            mensagens().responder(0);
        EnvioNF envio;
        const QString xml = preencherEAssinar(nf.chave, envio);
        ASSERT_FALSE(xml.isEmpty()) << envio.andamento.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(esquemas(xml).toStdString(), "");
        EXPECT_EQ(confere(xml).toStdString(), "");
        if (*caso.grupo) {
            EXPECT_EQ(elementos(xml, QString::fromLatin1(caso.grupo)).toStdString(), caso.elementos);
        }
        for (const QString& f : caso.presentes)
            EXPECT_TRUE(xml.contains(f)) << f.toStdString();
        for (const QString& m : caso.mensagens)
            EXPECT_TRUE(mensagens().exibiu(m)) << m.toStdString();
        mensagens().limpar();
    }
}

} // namespace
} // namespace pellurix::nfe::teste
