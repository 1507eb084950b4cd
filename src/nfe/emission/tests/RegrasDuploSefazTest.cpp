/*
 * Builds signed notes through the program's own emission, breaks one field in the XML text, parses
 * the result again and asks the authority's double which rule refuses it. The expected code and
 * text are kept in tables of cases that conferir runs, first against one group of rules and then
 * against the whole note. The clock and the authority's identity travel in a ContextoSefaz set by
 * the test, so a note is judged at its own issue time and not at the machine's. Batches, events
 * and voidings need no emitted note: their XML is written by hand and given straight to the
 * checks.
 */
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "platform/Relogio.h"
#include "testsupport/sefaz/regras/RegrasSefaz.h"

#include <functional>

// The tax-authority double refuses what the authority's published validation rules refuse, each with its code and
// its text: a signed NF-e of the program passes them all, and the same note with one field broken is refused by the
// rule that field breaks.
namespace pellurix::nfe::teste {
namespace {

using pellurix::teste::ContextoSefaz;
using pellurix::teste::NoSefaz;
using pellurix::teste::RejeicaoSefaz;

// The fixture supplies the unbroken note and the context it is judged in. Tests derive broken
// copies from that one XML string, so a single emission serves a whole table of cases.
class RegrasDuploSefaz : public EmissaoNFeTeste {
protected:
    // A sale of 18 % ICMS to a consumer of the Federal District, the issuer's state; with `interestadual`, to one of
    // São Paulo, with the destination's ICMS.
    QString nota(bool interestadual = false, const QString& situacao = QStringLiteral("000"))
    {
        // The MATCHING clause makes this repeatable: a row with the same pair of states is updated
        // and not inserted twice, so a test may call nota more than once, as the loop over
        // `interestadual` does. DF to SP at 12 and SP to SP at 18 are the rates the destination's
        // ICMS needs.
        executarSql({ "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) "
                      "VALUES "
                      "('DF', 'SP', 12) MATCHING (UF_ORIGEM, UF_DESTINO)",
            "UPDATE OR INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('SP', "
            "'SP', 18) MATCHING (UF_ORIGEM, UF_DESTINO)" });
        NFTeste nf;
        ItemTeste i;
        // A round price keeps the amounts in the cases easy to follow: 18 % of 50.00 is 9.00 of
        // ICMS.
        i.unitario = d("50.00");
        i.aliquotaICMS = Decimal(18);
        // One digit of origin followed by the two of the CST: "000" is national goods fully taxed
        // (ICMS00), "051" national goods with deferral (ICMS51).
        i.situacao = situacao;
        if (interestadual) {
            // CFOP, state and city must change together. An interstate CFOP (first digit 6) with a
            // recipient in the issuer's state would be a contradictory note, and the baseline has
            // to pass all the rules.
            i.cfop = QStringLiteral("6,102");
            nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
            nf.nf[QStringLiteral("CIDADE_CLI")] = QStringLiteral("SAO PAULO");
            nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
        }
        nf.itens = { i };
        // An exit date of today keeps the unbroken note within the exit limits that the cases 504,
        // 505 and 506 later cross on purpose.
        nf.nf[QStringLiteral("DATA_SAIDA")] = plataforma::hoje();
        return emitir(nf);
    }
    // The authority's clock at the note's issue.
    static ContextoSefaz contexto(const QString& xml)
    {
        ContextoSefaz c;
        // Taking the clock from dhEmi gives the note an age of zero, so a slow run or a run across
        // midnight can't trip the date rules.
        c.agora = QDateTime::fromString(tag(xml, QStringLiteral("dhEmi")), Qt::ISODate);
        return c;
    }
};

// The text of the first <campo> (after `depois`, when given) replaced.
QString comCampo(const QString& xml, const QString& campo, const QString& novo, const QString& depois = {})
{
    // Without `depois` the first occurrence changes. The issuer's group precedes the recipient's
    // in an NF-e, so a bare CNPJ or IE reaches the issuer, and a recipient's field of the same
    // name needs an anchor such as <dest>.
    return pellurix::teste::Campo_Trocado_Sefaz(xml, campo, novo, depois);
}

using Grupo = std::function<RejeicaoSefaz(const NoSefaz&, const ContextoSefaz&)>;

// One row of a table. `grupo` is the group of rules expected to refuse the note, `quebrar` turns
// the good XML into the broken one and may be empty, and `nome` is more than a label: the
// `ajustar` callbacks read its beginning or ending to choose the context.
struct CasoRegra {
    const char* nome;
    Grupo grupo;
    std::function<QString(const QString&)> quebrar;
    int cStat;
    const char* texto; // the published text after "Rejeicao: "
};

// Runs the cases independently of one another, all starting from the same `xml` and `base`. The
// group is called by itself first, so a rule of an earlier group can't hide the expected code. A
// failed ASSERT leaves this function and skips the remaining cases, while the calling test carries
// on.
void conferir(const QString& xml, const ContextoSefaz& base, const QList<CasoRegra>& casos,
    const std::function<void(ContextoSefaz&, const char*)>& ajustar = {})
{
    for (const CasoRegra& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without a change, the note as it is against a changed clock.
        const QString quebrado = c.quebrar ? c.quebrar(xml) : xml;
        // A replacement that finds no matching field returns the text as it was. Without this
        // check such a case would be judged on an unbroken note and fail with a misleading code.
        if (c.quebrar) {
            ASSERT_NE(quebrado, xml);
        }
        // A fresh copy for the case, since `ajustar` moves the clock relative to its present value
        // and the shifts would otherwise add up from case to case.
        ContextoSefaz contexto = base;
        // Calling an empty std::function throws, and most tables pass no adjustment.
        if (ajustar)
            ajustar(contexto, c.nome);
        // `raiz` owns the parsed tree and `nfe` points into it, so it has to stay alive until the
        // group has answered.
        const std::unique_ptr<NoSefaz> raiz = pellurix::teste::Arvore_Sefaz(quebrado);
        const NoSefaz* nfe = raiz->em(QStringLiteral("NFe"));
        ASSERT_TRUE(nfe);
        const RejeicaoSefaz r = c.grupo(*nfe, contexto);
        EXPECT_EQ(r.cStat, c.cStat) << r.xMotivo.toStdString();
        // The tables hold the text without its prefix. It goes through fromUtf8 because the
        // literals are plain char strings.
        EXPECT_EQ(r.xMotivo, QStringLiteral("Rejeicao: ") + QString::fromUtf8(c.texto));
        // The same note whole: the first rule it breaks is this one's, or one the broken field also breaks before.
        EXPECT_NE(pellurix::teste::Confere_Regras_NFe(quebrado, contexto).cStat, 0);
    }
}

TEST_F(RegrasDuploSefaz, NotaDoProgramaPassaEmTodas)
{
    // Both kinds of sale are needed as a baseline: the interstate one carries the destination's
    // ICMS group, which the internal one doesn't. A cStat of 0 is how the checks say that no rule
    // refused.
    for (const bool interestadual : { false, true }) {
        const QString xml = nota(interestadual);
        ASSERT_FALSE(xml.isEmpty());
        const RejeicaoSefaz r = pellurix::teste::Confere_Regras_NFe(xml, contexto(xml));
        EXPECT_EQ(r.cStat, 0) << interestadual << " " << r.xMotivo.toStdString();
    }
}

// Four tables over one internal sale: fields broken in the XML, the authority standing in as a
// contingency, the clock moved against an intact note, and finally the days within which a late
// note is still accepted.
TEST_F(RegrasDuploSefaz, CadaRegraDaNotaComSeuCodigoETexto)
{
    const QString xml = nota();
    ASSERT_FALSE(xml.isEmpty());
    // These lambdas give the groups one common signature, so they fit in the same table. Those
    // that don't depend on the clock or the authority drop the context.
    const auto chave
        = [](const NoSefaz& n, const ContextoSefaz& c) { return pellurix::teste::Confere_Chave_NFe(n, c); };
    const auto datas
        = [](const NoSefaz& n, const ContextoSefaz& c) { return pellurix::teste::Confere_Datas_NFe(n, c); };
    const auto cadastros
        = [](const NoSefaz& n, const ContextoSefaz&) { return pellurix::teste::Confere_Cadastros_NFe(n); };
    const auto destinatario
        = [](const NoSefaz& n, const ContextoSefaz&) { return pellurix::teste::Confere_Destinatario_NFe(n); };
    const auto itens = [](const NoSefaz& n, const ContextoSefaz&) { return pellurix::teste::Confere_Itens_NFe(n); };
    const auto difal = [](const NoSefaz& n, const ContextoSefaz&) { return pellurix::teste::Confere_Difal_NFe(n); };
    // Read once from the good note and captured by reference by the recipient's CNPJ case, which
    // is safe to call because conferir runs within this function.
    const QString cpf = tag(xml, QStringLiteral("CPF"));
    // The exit that many seconds after the emission.
    const auto saida = [](qint64 segundos) {
        // The returned function keeps its own copy of `segundos`. The offset counts from the
        // note's dhEmi, so 30 * 86400 + 60 puts the exit one minute past the thirtieth day, and
        // -60 one minute before the issue.
        return [segundos](const QString& x) {
            const QDateTime emissao = QDateTime::fromString(tag(x, QStringLiteral("dhEmi")), Qt::ISODate);
            return comCampo(x, QStringLiteral("dhSaiEnt"), emissao.addSecs(segundos).toString(Qt::ISODate));
        };
    };
    // The invalid values are near misses, so the check digit is what fails: the CNPJ ends in 80
    // where 81 is right, and the GTIN 7891234567890 should end in 5.
    const QList<CasoRegra> casos = {
        { "dígito da chave", chave,
            [](const QString& x) {
                const QString dv = tag(x, QStringLiteral("cDV"));
                // Adding one modulo 10 gives a different digit for any starting value and keeps it
                // a single digit: 4 becomes 5, 9 becomes 0.
                return comCampo(x, QStringLiteral("cDV"), QString::number((dv.toInt() + 1) % 10));
            },
            253, "Digito Verificador da chave de acesso composta invalida" },
        { "Id de outra chave", chave,
            [](const QString& x) {
                QString y = x;
                // The 7 skips Id="NFe itself. The 25 skips the key's state (2), year and month
                // (4), CNPJ (14), model (2) and series (3), landing on the first digit of nNF.
                const qsizetype i = y.indexOf(QLatin1String("Id=\"NFe")) + 7 + 25; // inside nNF
                // The digit is replaced by a different one whatever it was: 9 becomes 8, anything
                // else becomes 9. The fields stay as they are, so the Id alone disagrees with
                // them.
                y[i] = y[i] == QLatin1Char('9') ? QLatin1Char('8') : QLatin1Char('9');
                return y;
            },
            502, "Erro na Chave de Acesso - Campo Id nao corresponde a concatenacao dos campos correspondentes" },
        { "contingência SVC no autorizador normal", chave,
            [](const QString& x) { return comCampo(x, QStringLiteral("tpEmis"), QStringLiteral("6")); }, 570,
            "Tipo de Emissao 3, 6 ou 7 so e valido nas contingencias SCAN/SVC" },
        { "saída antes da emissão", datas, saida(-60), 506, "Data de Saida menor que a Data de Emissao" },
        { "saída mais de 30 dias depois da emissão", datas, saida(30 * 86400 + 60), 504,
            "Data de Entrada/Saida posterior ao permitido" },
        { "saída mais de 30 dias antes da emissão", datas, saida(-30 * 86400 - 60), 505,
            "Data de Entrada/Saida anterior ao permitido" },
        { "CNPJ do emitente", cadastros,
            [](const QString& x) { return comCampo(x, QStringLiteral("CNPJ"), QStringLiteral("11222333000180")); }, 207,
            "CNPJ do emitente invalido" },
        { "IE do emitente", cadastros,
            [](const QString& x) { return comCampo(x, QStringLiteral("IE"), QStringLiteral("0734567800121")); }, 209,
            "IE do emitente invalida" },
        { "CNPJ do destinatário", cadastros,
            [&](const QString& x) {
                // The element itself must change from CPF to CNPJ, and comCampo replaces just the
                // text inside one, so the whole element is swapped. The new number's last check
                // digit is wrong.
                return QString(x).replace(QStringLiteral("<CPF>") + cpf + QStringLiteral("</CPF>"),
                    QStringLiteral("<CNPJ>11222333000180</CNPJ>"));
            },
            208, "CNPJ do destinatario invalido" },
        { "CPF do destinatário", cadastros,
            [](const QString& x) { return comCampo(x, QStringLiteral("CPF"), QStringLiteral("12345678900")); }, 237,
            "CPF do destinatario invalido" },
        { "IE do destinatário", cadastros,
            [](const QString& x) {
                // The note's recipient is a non-contributor (9) without an IE element. To have an
                // invalid IE to judge, the case must both declare a contributor (1) and insert the
                // element, in the place the layout gives it.
                return QString(x).replace(QStringLiteral("<indIEDest>9</indIEDest>"),
                    QStringLiteral("<indIEDest>1</indIEDest><IE>0799</IE>"));
            },
            210, "IE do destinatario invalida" },
        { "município do fato gerador", cadastros,
            [](const QString& x) { return comCampo(x, QStringLiteral("cMunFG"), QStringLiteral("5300109")); }, 270,
            "Codigo Municipio do Fato Gerador: digito invalido" },
        { "contribuinte sem IE", destinatario,
            [](const QString& x) { return comCampo(x, QStringLiteral("indIEDest"), QStringLiteral("1")); }, 232,
            "IE do destinatario nao informada" },
        { "não contribuinte revendendo", destinatario,
            [](const QString& x) { return comCampo(x, QStringLiteral("indFinal"), QStringLiteral("0")); }, 696,
            "Operacao com nao contribuinte deve indicar operacao com consumidor final" },
        { "nome do destinatário em homologação", destinatario,
            [](const QString& x) {
                // Anchored at <dest> because the issuer has an xNome too, and it comes first.
                return comCampo(x, QStringLiteral("xNome"), QStringLiteral("JOAO"), QStringLiteral("<dest>"));
            },
            598,
            "NF-e emitida em ambiente de homologacao com Razao Social do destinatario diferente de NF-E EMITIDA EM "
            "AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL" },
        { "GTIN", itens,
            [](const QString& x) { return comCampo(x, QStringLiteral("cEAN"), QStringLiteral("7891234567890")); }, 611,
            "cEAN invalido" },
        { "GTIN tributável", itens,
            [](const QString& x) { return comCampo(x, QStringLiteral("cEANTrib"), QStringLiteral("7891234567890")); },
            612, "cEANTrib invalido" },
        { "NCM incompleto", itens,
            [](const QString& x) { return comCampo(x, QStringLiteral("NCM"), QStringLiteral("61")); }, 777,
            "Obrigatoria a informacao do NCM completo" },
        { "NCM inexistente", itens,
            [](const QString& x) { return comCampo(x, QStringLiteral("NCM"), QStringLiteral("00000000")); }, 778,
            "Informado NCM inexistente" },
        { "valor comercial", itens,
            [](const QString& x) { return comCampo(x, QStringLiteral("vUnCom"), QStringLiteral("50.10")); }, 629,
            "Valor do Produto difere do produto Valor Unitario de Comercializacao e Quantidade Comercial" },
        { "valor tributável", itens,
            [](const QString& x) { return comCampo(x, QStringLiteral("vUnTrib"), QStringLiteral("50.10")); }, 630,
            "Valor do Produto difere do produto Valor Unitario de Tributacao e Quantidade Tributavel" },
        { "ICMS fora da base e alíquota", itens,
            [](const QString& x) {
                // Two cents above the 9.00 that 18 % of 50.00 gives. The anchor ties the change to
                // the item's own vICMS, a name the note's totals also use.
                return comCampo(x, QStringLiteral("vICMS"), QStringLiteral("9.02"), QStringLiteral("<ICMS00>"));
            },
            528, "Valor do ICMS difere do produto BC e Aliquota" },
        { "FCP da substituição a 0 %", itens,
            [](const QString& x) {
                // The value of 0.00 agrees with a rate of 0 %, so the zero rate itself is what the
                // rule has to object to.
                return QString(x).replace(QStringLiteral("</ICMS00>"),
                    QStringLiteral("<vBCFCPST>50.00</vBCFCPST><pFCPST>0.0000</pFCPST><vFCPST>0.00</vFCPST></ICMS00>"));
            },
            881, "Percentual de FCP ST igual a zero" },
        { "CSOSN de regime normal", itens,
            [](const QString& x) {
                QString y = x;
                const qsizetype a = y.indexOf(QLatin1String("<ICMS00>"));
                // The 9 is the length of </ICMS00>, so `b` lies just past the closing tag and b -
                // a covers the whole group. The CRT is untouched, which leaves a Simples Nacional
                // code under an issuer of the normal regime. The next case is the mirror image: it
                // changes the CRT and keeps the CST.
                const qsizetype b = y.indexOf(QLatin1String("</ICMS00>")) + 9;
                return y.replace(a, b - a, QStringLiteral("<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"));
            },
            590, "Informado CSOSN para emissor que nao e do Simples Nacional (CRT diferente de 1)" },
        { "CST do Simples", itens,
            [](const QString& x) { return comCampo(x, QStringLiteral("CRT"), QStringLiteral("1")); }, 591,
            "Informado CST para emissor do Simples Nacional (CRT=1)" },
        { "consumidor de outro estado sem o ICMS do destino", difal,
            [](const QString& x) { return comCampo(x, QStringLiteral("idDest"), QStringLiteral("2")); }, 694,
            "Nao informado o grupo de ICMS para a UF de destino" },
    };
    // Judged at the instant of issue, with the authority the context has by default.
    conferir(xml, contexto(xml), casos);

    // A virtual contingency authority takes only its own kind of emission, and only from the states it stands in for
    // (the Federal District's is SVC-AN).
    const QList<CasoRegra> contingencia = {
        { "nota normal na SVC-AN", chave, {}, 571,
            "O tpEmis informado diferente de 6 para SVC-AN ou de 7 para SVC-RS" },
        { "nota da SVC-RS na SVC-AN", chave,
            [](const QString& x) { return comCampo(x, QStringLiteral("tpEmis"), QStringLiteral("7")); }, 571,
            "O tpEmis informado diferente de 6 para SVC-AN ou de 7 para SVC-RS" },
        { "nota do DF na SVC-RS", chave,
            [](const QString& x) { return comCampo(x, QStringLiteral("tpEmis"), QStringLiteral("7")); }, 114,
            "SVC desabilitada pela SEFAZ de Origem" },
    };
    // The ending of the case's name picks the authority: "nota da SVC-RS na SVC-AN" is judged by
    // SVC-AN. A new case must therefore end with the authority it is meant for, or it silently
    // gets SVC-AN.
    conferir(xml, contexto(xml), contingencia, [](ContextoSefaz& c, const char* nome) {
        c.autorizador = QByteArray(nome).endsWith("SVC-RS") ? QStringLiteral("SVC-RS") : QStringLiteral("SVC-AN");
    });

    // The dates against the authority's clock: a note from the future, one older than 30 days.
    const QList<CasoRegra> relogio = {
        { "emitida depois do recebimento", datas, {}, 703, "Data-Hora de Emissao posterior ao horario de recebimento" },
        { "emitida há mais de 30 dias", datas, {}, 228, "Data de Emissao muito atrasada" },
    };
    // Here the clock moves and the note stays intact. Set back 10 minutes, it makes the note
    // arrive before its own issue; set forward 31 days, it passes the limit of 30. The choice
    // rests on the name beginning with "emitida depois".
    conferir(xml, contexto(xml), relogio, [](ContextoSefaz& c, const char* nome) {
        c.agora = QByteArray(nome).startsWith("emitida depois") ? c.agora.addSecs(-10 * 60) : c.agora.addDays(31);
    });

    // Received late but within 30 days: authorised, out of time after the seventh day.
    const ContextoSefaz emitida = contexto(xml);
    // The pairs sit on both sides of the limit: day 7 still gives 100 and day 8 gives 150. Day 30
    // is the last one accepted, next to the 31 days refused with 228 above.
    for (const auto& [dias, cStat] :
        { std::pair { 0, 100 }, std::pair { 7, 100 }, std::pair { 8, 150 }, std::pair { 30, 150 } }) {
        // Copied from the issue time in each round, so the days count from the issue and don't
        // accumulate.
        ContextoSefaz c = emitida;
        c.agora = c.agora.addDays(dias);
        // Lateness within the 30 days is no rejection. The rules still answer 0, and the
        // difference shows only in the authorisation status asked for next.
        EXPECT_EQ(pellurix::teste::Confere_Regras_NFe(xml, c).cStat, 0) << dias;
        EXPECT_EQ(pellurix::teste::Autorizacao_No_Prazo_NFe(xml, c), cStat) << dias;
    }
}

// A recipient exempt from state registration, refused by the states whose authority does not allow one.
TEST_F(RegrasDuploSefaz, IsentoRecusadoPeloEstadoQueNaoAceita)
{
    // The interstate note is used because the rule looks at the recipient's state, which is São
    // Paulo here.
    const QString xml = nota(true);
    ASSERT_FALSE(xml.isEmpty());
    const auto destinatario
        = [](const NoSefaz& n, const ContextoSefaz&) { return pellurix::teste::Confere_Destinatario_NFe(n); };
    // Shared by both halves of the test: 2 declares the recipient exempt, and the state alone then
    // decides between refusal and acceptance.
    const auto isento = [](const QString& x) { return comCampo(x, QStringLiteral("indIEDest"), QStringLiteral("2")); };
    conferir(xml, contexto(xml),
        { { "isento em São Paulo", destinatario, isento, 805,
            "A SEFAZ do destinatario nao permite Contribuinte Isento de Inscricao Estadual" } });
    // Rio de Janeiro allows one.
    const std::unique_ptr<NoSefaz> raiz = pellurix::teste::Arvore_Sefaz(
        comCampo(isento(xml), QStringLiteral("UF"), QStringLiteral("RJ"), QStringLiteral("<enderDest>")));
    // The anchor <enderDest> moves the recipient's state and not the issuer's. The note keeps São
    // Paulo's municipality code under RJ, so this asks the recipient group alone and says nothing
    // of the note as a whole.
    EXPECT_EQ(pellurix::teste::Confere_Destinatario_NFe(*raiz->em(QStringLiteral("NFe"))).cStat, 0);
}

// A deferral (CST 51) states the operation's ICMS of the base at the rate, the part deferred and what remains due.
TEST_F(RegrasDuploSefaz, DiferimentoComSeusCodigosETextos)
{
    const QString xml = nota(false, QStringLiteral("051"));
    // Guards the anchor the cases rely on: without an ICMS51 group their replacements would have
    // nothing to change.
    ASSERT_TRUE(xml.contains(QLatin1String("<ICMS51>"))) << xml.toStdString();
    EXPECT_EQ(pellurix::teste::Confere_Regras_NFe(xml, contexto(xml)).cStat, 0);
    const auto itens = [](const NoSefaz& n, const ContextoSefaz&) { return pellurix::teste::Confere_Itens_NFe(n); };
    // Builds a change of one field within the ICMS51 group. The inner lambda copies the two
    // pointers, which stay valid because the callers pass string literals.
    const auto trocado = [](const char* campo, const char* valor) {
        return [=](const QString& x) {
            return comCampo(x, QString::fromLatin1(campo), QString::fromLatin1(valor), QStringLiteral("<ICMS51>"));
        };
    };
    // The three amounts form a chain: base times rate gives vICMSOp, that times pDif gives the
    // deferred part, and the difference is vICMS. Lowering vICMSOp to 8.00 also upsets the
    // difference further on, yet 351 is expected, so the first link must be checked first. The
    // second case changes the percentage and leaves the deferred amount as it was.
    conferir(xml, contexto(xml),
        { { "ICMS da operação", itens, trocado("vICMSOp", "8.00"), 351,
              "Valor do ICMS da Operacao no CST=51 difere do produto BC e Aliquota" },
            { "ICMS diferido", itens, trocado("pDif", "50.0000"), 352,
                "Valor do ICMS Diferido no CST=51 difere do produto Valor ICMS Operacao e percentual diferimento" },
            { "ICMS devido", itens, trocado("vICMS", "9.00"), 353,
                "Valor do ICMS no CST=51 nao corresponde a diferenca do ICMS operacao e ICMS diferido" } });
}

// The destination's ICMS of an interstate sale to a consumer: absent elsewhere, its interstate rate by the goods'
// origin and the two states, the destination's share by the year.
TEST_F(RegrasDuploSefaz, IcmsDoDestinoComSeuCodigoETexto)
{
    const QString xml = nota(true);
    // The cases below edit fields of this group, or depend on its being present where it shouldn't
    // be.
    ASSERT_TRUE(xml.contains(QLatin1String("<ICMSUFDest>"))) << xml.toStdString();
    const auto difal = [](const NoSefaz& n, const ContextoSefaz&) { return pellurix::teste::Confere_Difal_NFe(n); };
    // Two different rules guard the interstate rate. 4 % belongs to imported goods and clashes
    // with the national origin of the item (697); 7 % is a rate between other states and clashes
    // with the 12 % from DF to SP (698). The share of 80 % was that of 2018, while the note is
    // issued today.
    const QList<CasoRegra> casos = {
        { "grupo numa venda dentro do estado", difal,
            [](const QString& x) { return comCampo(x, QStringLiteral("idDest"), QStringLiteral("1")); }, 695,
            "Informado indevidamente o grupo de ICMS para a UF de destino" },
        { "4% para mercadoria nacional", difal,
            [](const QString& x) { return comCampo(x, QStringLiteral("pICMSInter"), QStringLiteral("4.00")); }, 697,
            "Aliquota interestadual do ICMS com origem diferente do previsto" },
        { "7% do Distrito Federal para São Paulo", difal,
            [](const QString& x) { return comCampo(x, QStringLiteral("pICMSInter"), QStringLiteral("7.00")); }, 698,
            "Aliquota interestadual do ICMS incompativel com as UF envolvidas na operacao" },
        { "partilha de 2018", difal,
            [](const QString& x) { return comCampo(x, QStringLiteral("pICMSInterPart"), QStringLiteral("80.00")); },
            699,
            "Percentual do ICMS Interestadual para a UF de destino difere do previsto para o ano da Data de Emissao" },
    };
    conferir(xml, contexto(xml), casos);
}

// A batch asks for the answer its size allows: the synchronous answer for one note only, and only it for one note.
TEST_F(RegrasDuploSefaz, LoteConformeSeuTamanho)
{
    // An empty note is enough, since what matters here is how many notes the batch holds against
    // its indSinc.
    const QString nfe = QStringLiteral("<NFe><infNFe/></NFe>");
    // Builds a batch with the given indSinc and number of notes. The four combinations of 0 or 1
    // with one or two notes are covered: 1 with one and 0 with two pass, the other two are
    // refused.
    const auto lote = [&](const char* sincrono, int notas) {
        QString l = QStringLiteral("<enviNFe versao=\"4.00\"><idLote>1</idLote><indSinc>%1</indSinc>")
                        .arg(QLatin1String(sincrono));
        for (int i = 0; i < notas; ++i)
            l += nfe;
        return pellurix::teste::Confere_Lote_NFe(l + QStringLiteral("</enviNFe>"));
    };
    EXPECT_EQ(lote("1", 1).cStat, 0);
    EXPECT_EQ(lote("0", 2).cStat, 0);
    const RejeicaoSefaz varias = lote("1", 2);
    EXPECT_EQ(varias.cStat, 452);
    EXPECT_EQ(varias.xMotivo,
        QStringLiteral("Rejeicao: Solicitada resposta sincrona para Lote com mais de uma NF-e (indSinc=1)"));
    // Under a status of three digits, as the answer's schema requires.
    const RejeicaoSefaz uma = lote("0", 1);
    // The same code as for the batch of two notes, so the text is what tells the two refusals
    // apart.
    EXPECT_EQ(uma.cStat, 452);
    EXPECT_EQ(uma.xMotivo,
        QStringLiteral("Rejeicao: Lote com uma unica NF-e deve ser enviado com resposta sincrona (indSinc=1)"));
}

// An event against the note it is about: its Id of its fields, its date between the note's issue and the
// authority's clock, a cancellation of the note's protocol within 24 hours, a correction letter only for a note in
// use, and a voiding of a year between 2006 and the current one.
TEST(RegrasEventosDuploSefaz, EventosEInutilizacaoComSeuCodigoETexto)
{
    // The key agrees with the data around it: state 53, year and month 2612 as in `emissao`, the
    // CNPJ used in the XML, model 55, series 1 and number 1.
    const QString chave = QStringLiteral("53261211222333000181550010000000011000000010");
    const QDateTime emissao = QDateTime::fromString(QStringLiteral("2026-12-10T10:00:00-03:00"), Qt::ISODate);
    // An authorised note (100) with its protocol, its issue and its receipt five seconds later.
    // The cases vary copies of it.
    pellurix::teste::NotaNaSefaz nota { 100, QStringLiteral("153260000000001"), emissao, emissao.addSecs(5) };
    ContextoSefaz contexto;
    // A fixed clock one hour after the issue, so the results don't depend on the day the test
    // runs.
    contexto.agora = emissao.addSecs(3600);
    // Writes an event that is consistent by default: an empty `id` is composed from the type, the
    // key and the sequence "01", and an empty `protocolo` becomes the note's own. A case passes a
    // value just for the part it wants wrong.
    const auto evento
        = [&](const char* tipo, const QDateTime& data, const QString& protocolo = {}, const QString& id = {}) {
              const QString tpEvento = QString::fromLatin1(tipo);
              return QStringLiteral(
                  "<evento versao=\"1.00\"><infEvento Id=\"%1\"><cOrgao>53</cOrgao><tpAmb>2</tpAmb>"
                  "<CNPJ>11222333000181</CNPJ><chNFe>%2</chNFe><dhEvento>%3</dhEvento><tpEvento>%4</tpEvento>"
                  "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
                  "<descEvento>Evento</descEvento><nProt>%5</nProt></detEvento></infEvento></evento>")
                  .arg(id.isEmpty() ? QStringLiteral("ID") + tpEvento + chave + QStringLiteral("01") : id, chave,
                      data.toString(Qt::ISODate), tpEvento, protocolo.isEmpty() ? nota.nProt : protocolo);
          };
    // Half an hour after the issue and half an hour before the clock, so it satisfies both date
    // rules.
    const QDateTime depois = emissao.addSecs(1800);
    const auto regra = [&](const QString& texto, const pellurix::teste::NotaNaSefaz& n) {
        return pellurix::teste::Confere_Evento_NFe(texto, n, contexto);
    };
    // The baseline: a cancellation (110111) and a correction letter (110110) of an authorised note
    // both pass, so the refusals below come from what their cases change.
    EXPECT_EQ(regra(evento("110111", depois), nota).cStat, 0);
    EXPECT_EQ(regra(evento("110110", depois), nota).cStat, 0);
    pellurix::teste::NotaNaSefaz cancelada = nota;
    cancelada.cStat = 101;
    // Left as constructed, it stands for a key the authority doesn't hold.
    pellurix::teste::NotaNaSefaz ausente;
    pellurix::teste::NotaNaSefaz antiga = nota;
    // Received 25 hours before the clock, one more than allowed. The issue isn't moved and is just
    // an hour old, so a refusal with 501 shows that the limit counts from the receipt.
    antiga.recebida = contexto.agora.addSecs(-25 * 3600);
    // The date and status cases use the correction letter, which keeps the cancellation's protocol
    // and time limit out of play. The events are composed here, before the loop runs.
    const struct {
        const char* nome;
        QString evento;
        pellurix::teste::NotaNaSefaz nota;
        int cStat;
        const char* texto;
    } casos[] = {
        { "Id de outro evento", evento("110111", depois, {}, QStringLiteral("ID110110") + chave + QStringLiteral("01")),
            nota, 572,
            "Erro Atributo ID do evento nao corresponde a concatenacao dos campos (\"ID\" + tpEvento + chNFe + "
            "nSeqEvento)" },
        { "nota que a SEFAZ não tem", evento("110110", depois), ausente, 494, "Chave de Acesso inexistente" },
        { "antes da emissão", evento("110110", emissao.addSecs(-60)), nota, 577,
            "A data do evento nao pode ser menor que a data de emissao da NF-e" },
        { "depois do processamento", evento("110110", contexto.agora.addSecs(600)), nota, 578,
            "A data do evento nao pode ser maior que a data do processamento" },
        { "carta de nota cancelada", evento("110110", depois), cancelada, 580, "O evento exige uma NF-e autorizada" },
        { "cancelamento de outro protocolo", evento("110111", depois, QStringLiteral("153260000000002")), nota, 222,
            "Protocolo de Autorizacao de Uso difere do cadastrado" },
        { "cancelamento após 24 horas", evento("110111", depois), antiga, 501,
            "Prazo de cancelamento superior ao previsto na Legislacao" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const RejeicaoSefaz r = regra(c.evento, c.nota);
        EXPECT_EQ(r.cStat, c.cStat) << r.xMotivo.toStdString();
        EXPECT_EQ(r.xMotivo, QStringLiteral("Rejeicao: ") + QString::fromUtf8(c.texto));
    }

    // The year has two digits and is measured against the context's clock in 2026: "26" is the
    // current year and passes, "27" is ahead of it, and "05" falls just before the first year
    // accepted, 2006.
    const auto inutilizacao = [&](const char* ano) {
        return pellurix::teste::Confere_Inutilizacao_NFe(
            QStringLiteral("<inutNFe versao=\"4.00\"><infInut Id=\"x\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ>"
                           "<cUF>53</cUF><ano>%1</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie>"
                           "<nNFIni>5</nNFIni><nNFFin>6</nNFFin><xJust>NUMERACAO PULADA</xJust></infInut></inutNFe>")
                .arg(QLatin1String(ano)),
            contexto);
    };
    EXPECT_EQ(inutilizacao("26").cStat, 0);
    EXPECT_EQ(inutilizacao("27").cStat, 453);
    EXPECT_EQ(
        inutilizacao("27").xMotivo, QStringLiteral("Rejeicao: Ano de inutilizacao nao pode ser superior ao Ano atual"));
    EXPECT_EQ(inutilizacao("05").cStat, 454);
    EXPECT_EQ(inutilizacao("05").xMotivo, QStringLiteral("Rejeicao: Ano de inutilizacao nao pode ser inferior a 2006"));
}

} // namespace
} // namespace pellurix::nfe::teste
