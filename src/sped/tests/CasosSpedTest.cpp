/*
 * Runs a table of document cases through the generator and compares the resulting text with the
 * lines and ICMS totals each case expects. The fixture's helpers write the database rows and the
 * note's XML; a case's function seeds through them and returns its expected lines; the test body
 * then generates, runs the structural checker and reads the debit and credit fields of E110. The
 * cases of one test share a database and its settings, so what one case writes is still there for
 * the next. A second test checks that generation stops when a revenue code is not configured.
 */
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/vendas/Inutilizacao.h"
#include "sped/GeracaoSped.h"
#include "sped/tests/SpedTeste.h"
#include "testsupport/ConferenciaSped.h"
#include "testsupport/Literais.h"

#include <functional>

// The month's documents as the accountant's validator and the tax they carry see them, one seeded case each on the
// March of the SPED tests, each generated alone (the test numbers of the screen): the lines it must give and the
// ICMS it adds to the assessment.
namespace pellurix::sped {
namespace {

using ::pellurix::teste::d;

// Fixture for both tests. Its helpers only insert, so a case needs keys and document numbers that
// no earlier case of the same test has used.
class CasosSped : public SpedBancoTeste {
protected:
    void TearDown() override
    {
        // The case of the voided numbers fixes the clock and leaves it fixed for the cases after
        // it. Resetting it here, which also happens after a failed assertion, keeps that date out
        // of other tests.
        plataforma::fixarRelogio({});
        SpedBancoTeste::TearDown();
    }

    void executa(const QStringList& comandos)
    {
        for (const QString& comando : comandos) {
            // executarSql receives a bare pointer, so the UTF-8 bytes are held in a named variable
            // until the call returns. Statements run one by one in list order.
            const QByteArray sql = comando.toUtf8();
            executarSql({ sql.constData() });
        }
    }

    // A note of the branch's own (VEN_BASIC of type "NF" or "NFC" with its VEN_NF), its authorised XML stored;
    // its key. The items' rows hold what the emission wrote (`itensBanco`: CFOP as the column keeps it, rate, value).
    QString notaPropria(qint64 chaveTabela, const NotaTeste& nota, const QList<std::pair<const char*, int>>& itensBanco)
    {
        // The model decides the document type and the customer: 65 gives "NFC" with customer 1,
        // any other model gives "NF" with customer 907, which the file shows as participant C907.
        const bool nfce = QLatin1String(nota.modelo) == QLatin1String("65");
        const QString chave = gravaNota(nota);
        // VR_TOTAL_LIQUIDO is stored as 0 on purpose of contrast: the 30,00 expected for note 301
        // cannot come from this row, only from the stored XML.
        executa(
            { QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_CLIENTE, DATA_EMISSAO, "
                             "VR_TOTAL_LIQUIDO, NR_NF, SERIE_NF, FRETE) VALUES (%1, '%2', 1, %3, '%4', 0, %5, 1, 0)")
                    .arg(chaveTabela)
                    .arg(nfce ? QStringLiteral("NFC") : QStringLiteral("NF"))
                    .arg(nfce ? 1 : 907)
                    .arg(nota.emissao.toString(Qt::ISODate))
                    .arg(nota.numero),
                QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, NATUREZA_OP, CONTA_FRETE, CHAVE_NFE, STATUS_NF) "
                               "VALUES (%1, 5.102, '9', '%2', '100')")
                    .arg(chaveTabela)
                    .arg(chave) });
        // Zero-based while it indexes nota.itens, then incremented as the row is written, so item
        // 0 is stored with ORDEM 1. itensBanco must not be longer than nota.itens, because at()
        // requires a valid index.
        int ordem = 0;
        for (const auto& [cfop, aliquota] : itensBanco) {
            const ItemNotaTeste& item = nota.itens.at(ordem);
            // The call with three strings fills %3, %4 and %5 in one pass, and %4 serves unit
            // price, total and discounted total alike. SITUACAO_TRIB is fixed at '000' whatever
            // CST the XML item carries, which the CSOSN 102 case depends on.
            executa({ QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, "
                                     "VALOR_UNITARIO, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, "
                                     "SITUACAO_TRIB, ALIQUOTA_ICMS) VALUES (%1, %2, '%3', 1, %4, %4, %4, '%5', "
                                     "'000', %6)")
                          .arg(chaveTabela)
                          .arg(++ordem)
                          .arg(QLatin1String(item.produto), QLatin1String(item.vProd), QLatin1String(cfop))
                          .arg(aliquota) });
        }
        return chave;
    }

    // A paper purchase (model 01) of one item of 10,00 from supplier 907 (its ICMS total `valorIcms`, NULL when not recorded).
    void compraDeUmItem(int chave, const char* numero, const char* cfop, const char* cst, const char* valorIcms,
        const char* valor = "10", const char* desconto = "0")
    {
        // The amounts are pasted unquoted, so "NULL" becomes an SQL NULL and the note's total is
        // computed by the database: 10 with a discount of 2 gives 8. The item row keeps the full
        // price and a rate of 18 even when the document has no ICMS.
        executa({ QStringLiteral("INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_PGTO, "
                                 "NUMERO_DOC, SERIE_DOC, VR_TOTAL_PRODUTOS, DESCONTO, VALOR_ICMS, VALOR_TOTAL_NF, "
                                 "MODELO_NF) VALUES (%1, '2031-03-12', 907, 1, 'V', '%2', '1', %3, %4, %5, %3 - %4, '01')")
                      .arg(chave)
                      .arg(QLatin1String(numero), QLatin1String(valor), QLatin1String(desconto),
                          QLatin1String(valorIcms)),
            QStringLiteral("INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, "
                           "SITUACAO_TRIB, CFOP_ITEM, ALIQUOTA_ICMS) VALUES (%1, 1, 'SPA', 1, %2, '%3', %4, 18)")
                .arg(chave)
                .arg(QLatin1String(valor), QLatin1String(cst), QLatin1String(cfop)) });
    }

    // Emission is fixed at 16/03/2031, which the expected lines show as 16032031. The note is
    // returned by value, so a case can still change it before storing it, as the entry note does
    // with its tipo.
    static NotaTeste nota(int numero, const char* modelo, QList<ItemNotaTeste> itens)
    {
        NotaTeste n;
        n.numero = numero;
        n.modelo = modelo;
        n.emissao = QDate(2031, 3, 16);
        n.itens = std::move(itens);
        return n;
    }
};

// Matches the code between its two bars, so a code is never taken for the start of a longer one.
// Lines come back in file order, without their CRLF.
QStringList linhasDe(const QByteArray& arquivo, const char* reg)
{
    QStringList linhas;
    for (const QString& linha : QString::fromLatin1(arquivo).split(QStringLiteral("\r\n")))
        if (linha.startsWith(QLatin1Char('|') + QLatin1StringView(reg) + QLatin1Char('|')))
            linhas << linha;
    return linhas;
}

// The test numbers pick one purchase and one sale. 999 belongs to no document seeded in this file
// and leaves that side out, which is how documents of earlier cases stay out of a later case's
// totals.
TEST_F(CasosSped, CadaDocumentoComOsValoresEOImpostoQueOArquivoDeveTer)
{
    gravaConfigPreenchida();
    struct Caso {
        const char* nome;
        const char* compra; // the test numbers: the case's documents alone
        const char* venda;
        // Called only when the loop reaches the case, so the rows are inserted then and the access
        // key returned by the insertion can be placed in the expected line.
        std::function<QStringList()> prepara; // the lines the file must have
        const char* debitos;
        const char* creditos;
    };
    const QList<Caso> casos {
        { "NFC-e com seu C190, sem participante", "999", "301",
            [this] {
                // 30,00 at 18 % is 5,40, and that figure has to appear in the C100, in the C190
                // and as the debit of E110.
                const QString chave = notaPropria(301,
                    nota(301, "65", { { "SPA", "5102", "000", "30.00", "0.00", "30.00", "18.00", "5.40" } }),
                    { { "5,102", 18 } });
                return QStringList { QStringLiteral("|C100|1|0||65|00|1|301|%1|16032031|16032031|30,00|0|0,00|0,00|"
                                                    "30,00|9|0,00|0,00|0,00|30,00|5,40||||||||")
                                         .arg(chave),
                    QStringLiteral("|C190|000|5102|18,00|30,00|30,00|5,40|0,00|0,00|0,00|0,00||") };
            },
            "5.40", "0" },
        { "números inutilizados de NF-e e de NFC-e", "999", "302",
            [] {
                // The registration calls below take no date, so the clock is set to a day inside
                // the generated month first.
                plataforma::fixarRelogio(QDateTime(QDate(2031, 3, 20), QTime(9, 0)));
                // The same number is voided for both models, so the two expected lines differ only
                // in the model, 65 or 55.
                EXPECT_TRUE(Registra_Inutilizacao_NF(
                    QStringLiteral("302"), QStringLiteral("302"), QStringLiteral("NFC"), QStringLiteral("INC"), 1, 1));
                EXPECT_TRUE(Registra_Inutilizacao_NF(
                    QStringLiteral("302"), QStringLiteral("302"), QStringLiteral("NF"), QStringLiteral("INF"), 1, 1));
                // The text before it holds nine bars; with these 21 the line has 30, which enclose
                // the 29 fields of a C100.
                const QString vazios(21, QLatin1Char('|')); // CHV_NFE and every value
                return QStringList { QStringLiteral("|C100|1|0||65|05|1|302|") + vazios,
                    QStringLiteral("|C100|1|0||55|05|1|302|") + vazios };
            },
            "0", "0" },
        { "devolução de compra 5.202 a 18 %", "999", "303",
            [this] {
                // A return to the supplier is an outgoing note, so its tax, 18 % of 50,00 = 9,00,
                // is a debit and not a reduction of credits.
                notaPropria(303,
                    nota(303, "55", { { "SPA", "5202", "000", "50.00", "0.00", "50.00", "18.00", "9.00" } }),
                    { { "5,202", 18 } });
                return QStringList { QStringLiteral("|C190|000|5202|18,00|50,00|50,00|9,00|0,00|0,00|0,00|0,00||") };
            },
            "9", "0" },
        { "devolução de venda de cliente 1.202 a 18 %", "5101", "999",
            [this] {
                compraDeUmItem(5101, "5101", "1.202", "000", "3.60", "20");
                return QStringList { QStringLiteral("|C190|000|1202|18,00|20,00|20,00|3,60|0,00|0,00|0,00|0,00||") };
            },
            "0", "3.6" },
        { "NF-e de entrada própria (devolução do consumidor) credita", "999", "304",
            [this] {
                // The note is the branch's own but records goods coming in. With tipo "0" the C100
                // starts with 0|0, entry and own emission, and the 3,60 goes to the credits
                // although the document was picked by the sale number.
                NotaTeste entrada
                    = nota(304, "55", { { "SPA", "1202", "000", "20.00", "0.00", "20.00", "18.00", "3.60" } });
                entrada.tipo = "0";
                const QString chave = notaPropria(304, entrada, { { "1,202", 18 } });
                return QStringList { QStringLiteral("|C100|0|0|C907|55|00|1|304|%1|").arg(chave),
                    QStringLiteral("|C190|000|1202|18,00|20,00|20,00|3,60|0,00|0,00|0,00|0,00||") };
            },
            "0", "3.6" },
        { "mercadoria com ST para revenda 1.403: sem crédito", "5102", "999",
            [this] {
                // The purchase does record 1,80 of ICMS (18 % of 10,00). The C190 must still keep
                // only the operation value, with rate, base and tax at zero, and E110 must get no
                // credit.
                compraDeUmItem(5102, "5102", "1.403", "000", "1.80");
                return QStringList { QStringLiteral("|C190|000|1403|0,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00||") };
            },
            "0", "0" },
        { "CST 060 sem base própria", "5103", "999",
            [this] {
                // The ICMS total is NULL here and the item row still says 18 %; the CST 060 line
                // must come out with a zero rate all the same.
                compraDeUmItem(5103, "5103", "1.102", "060", "NULL");
                return QStringList { QStringLiteral("|C190|060|1102|0,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00||") };
            },
            "0", "0" },
        { "compra cujo documento não tem ICMS", "5104", "999",
            [this] {
                // An explicit 0, unlike the NULL of the previous case, with a taxed CST. The
                // document's total prevails over the item's 18 %, which would otherwise give a
                // credit of 1,80.
                compraDeUmItem(5104, "5104", "1.102", "000", "0");
                return QStringList { QStringLiteral("|C190|000|1102|0,00|10,00|0,00|0,00|0,00|0,00|0,00|0,00||") };
            },
            "0", "0" },
        { "venda cujo XML não tem ICMS (CSOSN 102)", "999", "305",
            [this] {
                // The database row says CST 000 at 18 % and the XML item says 102 with no tax. The
                // expected line follows the XML; reading the row instead would debit 4,50.
                notaPropria(305, nota(305, "55", { { "SPA", "5102", "102", "25.00" } }), { { "5,102", 18 } });
                return QStringList { QStringLiteral("|C190|102|5102|0,00|25,00|0,00|0,00|0,00|0,00|0,00|0,00||") };
            },
            "0", "0" },
        { "VL_DOC da venda é o vNF", "999", "306",
            [this] {
                // Goods of 100,00 less a discount of 20,00 give a base and a document value of
                // 80,00, and 18 % of that is 14,40. The C100 must show 80,00 as VL_DOC and 100,00
                // as VL_MERC.
                const QString chave = notaPropria(306,
                    nota(306, "55", { { "SPA", "5102", "000", "100.00", "20.00", "80.00", "18.00", "14.40" } }),
                    { { "5,102", 18 } });
                return QStringList { QStringLiteral(
                    "|C100|1|0|C907|55|00|1|306|%1|16032031|16032031|80,00|0|20,00|0,00|"
                    "100,00|9|")
                                         .arg(chave) };
            },
            "14.4", "0" },
        { "ST que o fornecedor reteve não é crédito de ST", "5001", "999",
            [] {
                // Inserts nothing: purchase 5001 has to come from the base fixture. The second
                // entry is a prohibition, so an E200 anywhere in the file fails the case.
                return QStringList { QStringLiteral("|C190|060|1403|"), QStringLiteral("!|E200|") };
            },
            "0", "3.96" },
        { "ST retido como substituto: E200 do próprio estado", "999", "307",
            [this] {
                // This code must be stored before generating, since the first step refuses to run
                // with ST to pay and no code. It comes back in the E250 line below.
                EXPECT_TRUE(
                    ConfigGrava(QStringLiteral("SPED-COD_REC_E250"), QStringLiteral("GO000123"), QStringLiteral("N")));
                // The retained ST is 18 % of the 140,00 base, 25,20, less the note's own 18,00:
                // 7,20. The operation value of the C190 adds it to the goods, 107,20.
                notaPropria(307,
                    nota(307, "55",
                        { { "SPA", "5401", "010", "100.00", "0.00", "100.00", "18.00", "18.00", "140.00", "7.20" } }),
                    { { "5,401", 18 } });
                // E200, E210 and E250 form one string joined by CRLF, so they must follow each
                // other directly in the file.
                return QStringList { QStringLiteral("|C190|010|5401|18,00|107,20|100,00|18,00|140,00|7,20|0,00|0,00||"),
                    QStringLiteral("|E200|GO|01032031|31032031|\r\n|E210|1|0,00|0,00|0,00|0,00|0,00|7,20|0,00|0,00|"
                                   "7,20|0,00|7,20|0,00|0,00|\r\n|E250|002|7,20|05042031|GO000123|||||032031|") };
            },
            "18", "0" },
        { "desconto da compra só em VL_DESC", "5105", "999",
            [this] {
                // The discount lowers the base, 10 - 2 = 8, and 18 % of 8 is the 1,44 recorded and
                // credited.
                compraDeUmItem(5105, "5105", "1.102", "000", "1.44", "10", "2");
                return QStringList { QStringLiteral("|C100|0|1|F907|01|00|1|5105||12032031|12032031|8,00|0|2,00|0,00|"
                                                    "10,00|") };
            },
            "0", "1.44" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Must come before the generation: this call inserts the documents the file is made from.
        const QStringList esperadas = caso.prepara();
        const QByteArray arquivo = geraComApuracao(marcoTexto(caso.compra, caso.venda));
        // An expected line can be right in a file whose counts or sums are not, so the whole file
        // goes through the checker as well.
        EXPECT_EQ(QStringList(), teste::conferirArquivoSped(arquivo));
        const QString texto = QString::fromLatin1(arquivo);
        for (const QString& linha : esperadas) {
            // "!" marks what the file must not have.
            const bool ausente = linha.startsWith(QLatin1Char('!'));
            // For a required line ausente is false and contains must be true; for "!|E200|"
            // ausente is true, the mark is cut off and contains must be false.
            EXPECT_NE(ausente, texto.contains(ausente ? linha.mid(1) : linha)) << linha.toStdString() << "\n"
                                                                               << texto.toStdString();
        }
        const QStringList e110 = linhasDe(arquivo, "E110");
        // Stops the test here, later cases included, because the next line reads element 0.
        ASSERT_EQ(1, e110.size());
        // The leading bar makes element 0 empty and puts "E110" at 1, so the index equals the
        // layout's field number: 2 is total debits and 6 total credits. An expected "3.6" is
        // formatted to 3,60 before comparing.
        const QStringList campos = e110[0].split(QLatin1Char('|'));
        EXPECT_EQ(d(caso.debitos).toString(2).replace(QLatin1Char('.'), QLatin1Char(',')), campos.at(2));
        EXPECT_EQ(d(caso.creditos).toString(2).replace(QLatin1Char('.'), QLatin1Char(',')), campos.at(6));
    }
}

// An obligation to pay needs the state's revenue code: without its setting no file is left, and the user is told
// which setting to fill in. Goiás' code is no default for a branch of another state.
TEST_F(CasosSped, ObrigacaoSemCodigoDeReceitaNaoDeixaArquivoEDizOQueConfigurar)
{
    // Only the first case selects this note; its 7,20 of retained ST is what creates the
    // obligation. The second case uses 999 and gets its obligation from the assessment instead.
    notaPropria(307,
        nota(307, "55", { { "SPA", "5401", "010", "100.00", "0.00", "100.00", "18.00", "18.00", "140.00", "7.20" } }),
        { { "5,401", 18 } });
    const struct {
        const char* nome;
        const char* uf;
        const char* venda;
        bool primeiroPasso; // the step that stops
        const char* chave;
    } casos[] = {
        { "ST retido sem a receita do E250", "GO", "307", true, "SPED-COD_REC_E250" },
        { "ICMS a recolher de filial de SP sem a receita do E116", "SP", "999", false, "SPED-COD_REC_E116" },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Written again for each case, because the branch's state decides which code is required.
        gravaConfigPreenchida(caso.uf);
        const ParametrosSped p = marcoTexto("999", caso.venda);
        GeracaoSped geracao;
        // The reply is queued before the steps run, ready for the box that names the setting.
        mensagens().responder(RespOK);
        ApuracaoIcms recolher;
        // Field 13 of E110 is the ICMS to pay, and an amount there calls for an E116 with its
        // revenue code.
        recolher[13] = d("150");
        // Reads as an inversion: when the first step is the one that stops, iniciar must return
        // false; otherwise it must return true and finalizar has to be the one that fails.
        EXPECT_NE(caso.primeiroPasso, geracao.iniciar(p));
        if (!caso.primeiroPasso) {
            EXPECT_FALSE(geracao.finalizar(recolher));
        }
        EXPECT_TRUE(mensagens().exibiu(QLatin1String(caso.chave)));
        EXPECT_FALSE(QFile::exists(plataforma::caminhoLocal(GeracaoSped::arquivoSped())));
    }
}

} // namespace
} // namespace pellurix::sped
