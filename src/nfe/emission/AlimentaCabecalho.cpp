/*
 * Fills the header of an NF-e from the note's rows and the company's configuration. Three
 * functions share one PreenchimentoNF and write straight into the TNFe it holds: identification,
 * issuer and recipient. They return a bool, but the issuer's is the one that can be false, after a
 * message about incomplete data. Codes stored as text go through Converte and required numbers
 * through InteiroExigido, which is given the name of the field concerned. Within the
 * identification the order counts, because later fields are derived from the number and the
 * emission time set earlier.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"
#include "nfe/emission/PreenchimentoNF.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <algorithm>

// The header groups: identification with the referenced documents and the XML download party, issuer and
// recipient.
namespace pellurix::nfe {
namespace {
using namespace dfe;
using namespace dfe::nfe;


// What the clocks of the issuer's state show now, whatever the workstation's zone: a note is issued when it is
// signed (saved one day and sent the next, it is the next day's), and never on a day its state has not reached
// (late in its evening a workstation in another zone already shows the next day).
QDateTime agoraNaUF(const PreenchimentoNF& p)
{
    return dfe::HoraNaUF(plataforma::agora(), ConfigNF(p, QStringLiteral("EMPRESA-UF")).trimmed());
}

// The code is padded to three digits, 5 becoming "005", because the new table is searched by its
// text CODIGO; the old one is searched by the integer ID. The text is cut to 60 characters, the
// room the layout gives natOp, and trimmed afterwards so that a cut after a space leaves no blank
// at the end.
QString naturezaOperacao(const PreenchimentoNF& p)
{
    const bool nova = p.naturezaNova();
    const QString codigo = QStringLiteral("%1").arg(
        p.conjuntos.venNF.txt(QStringLiteral("NAT_OPERACAO")).toInt(), 3, 10, QLatin1Char('0'));
    const QString descricao = nova
        ? Consulta_Valor_SQL(QStringLiteral("select DESCRICAO from NAT_OPERACAO_NOVA where CODIGO = ?"), { codigo })
              .toString()
        : Consulta_Valor_SQL(QStringLiteral("select DESCRICAO from NAT_OPERACAO where ID = ?"), { codigo.toInt() })
              .toString();
    return descricao.left(60).trimmed();
}

} // namespace

// "9" is neither of the two tpNF codes, so an unknown or blank operation is not passed off as an
// entry or an exit here. The comparison is exact, and the caller trims the text first.
QString Operacao_Para_tpNF(const QString& operacao)
{
    if (operacao == QLatin1String("E"))
        return QStringLiteral("0");
    if (operacao == QLatin1String("S"))
        return QStringLiteral("1");
    return QStringLiteral("9");
}

bool Alimenta_Identificacao(PreenchimentoNF& p)
{
    TNFe& nfe = p.nfe();
    TIde& ide = nfe.Ide;
    const LinhaNF& basic = p.conjuntos.venBasic;
    const LinhaNF& nf = p.conjuntos.venNF;
    const TConfiguracoesNFe& cfg = p.componente.Configuracoes();

    // Emission in any mode but the normal one has to state why and since when. tpEmis is set
    // further down from the same FormaEmissao, which keeps the three fields in agreement.
    if (cfg.Geral().FormaEmissao != TdfxTipoEmissao::teNormal) {
        ide.xJust = QStringLiteral("SERVIDORES DA UF EMISSORA OFF-LINE");
        ide.dhCont = agoraNaUF(p);
    }
    ide.cUF = UFtoCUF(ConfigNF(p, QStringLiteral("EMPRESA-UF")).trimmed());
    const QString numero = Digitos(basic.txt(QStringLiteral("NR_NF")).trimmed());
    // A note without a stored number goes out as number 1 here.
    ide.nNF = numero.isEmpty() ? 1 : numero.toInt();
    // The random code is made from the note's number, so nNF must already be set.
    ide.cNF = GerarCodigoDFe(ide.nNF, 8);
    ide.natOp = naturezaOperacao(p);
    ide.mod = 55;
    // The series comes from the general configuration, not from the note's row.
    ide.serie
        = InteiroExigido(Digitos(Le_Config(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal-SerieNF")).trimmed()),
            QStringLiteral("serie_B07"));
    // The stored date does not become the emission date; it is kept to recognise an exit planned
    // for the same day.
    const QDate emissaoGuardada = basic.data(QStringLiteral("DATA_EMISSAO"));
    // The clock is read once for this field, and the exit below is worked out from that same
    // value. A second reading could put the exit a moment off the emission.
    ide.dEmi = agoraNaUF(p);
    // The goods leave on the exit date at the exit time typed, or at the emission's time without one; never before
    // the emission (an older NF stored midnight for no time typed). An exit on the stored emission day is on the
    // emission's own day, even where the state's clock still shows the day before.
    const QDate saida = nf.data(QStringLiteral("DATA_SAIDA"));
    // Example: stored and exit dates are the 10th, the note is signed on the 11th at 09:00. The
    // exit moves to the 11th; a typed 08:00 is earlier than the emission and is raised to 09:00,
    // while 14:00 stays. An exit on the 12th with no time becomes the 12th at 09:00. Without a
    // valid exit date dSaiEnt is left alone.
    if (saida.isValid()) {
        const QTime hora = nf.hora(QStringLiteral("HORA_SAIDA_ENTRADA"));
        const QDate dia = saida == emissaoGuardada ? ide.dEmi.date() : saida;
        ide.dSaiEnt = std::max(QDateTime(dia, hora.isValid() ? hora : ide.dEmi.time()), ide.dEmi);
    }
    ide.tpNF = Converte(StrToTpNF, Operacao_Para_tpNF(nf.txt(QStringLiteral("OPERACAO")).trimmed()));

    // The destination is read from the first item's CFOP alone, so it stands for the whole note.
    // The first digit tells it: 1 or 5 within the state, 2 or 6 another state, 3 or 7 abroad. With
    // "6.102" idDest becomes "2".
    const QString cfop = p.conjuntos.itens.isEmpty()
        ? QString()
        : DigitosCFOP(p.conjuntos.itens.first().txt(QStringLiteral("CFOP_ITENS")));
    const QChar primeiro = cfop.isEmpty() ? QChar() : cfop.at(0);
    QString idDest;
    if (primeiro == QLatin1Char('1') || primeiro == QLatin1Char('5'))
        idDest = QStringLiteral("1");
    else if (primeiro == QLatin1Char('2') || primeiro == QLatin1Char('6'))
        idDest = QStringLiteral("2");
    else if (primeiro == QLatin1Char('3') || primeiro == QLatin1Char('7'))
        idDest = QStringLiteral("3");
    // No items, or a CFOP with some other first digit, counts as an operation within the state.
    ide.idDest = idDest.isEmpty() ? TdfxIdDest::doInterna : Converte(StrToDestinoOperacao, idDest);
    // Anything but "REVENDA", a blank field included, makes the buyer a final consumer.
    ide.indFinal = Converte(StrToConsumidorFinal,
        nf.txt(QStringLiteral("FINALIDADE_MERC_INDFINAL")).trimmed() == QLatin1String("REVENDA") ? QStringLiteral("0")
                                                                                                 : QStringLiteral("1"));
    const QString presenca = nf.txt(QStringLiteral("IND_PRESENCA")).trimmed();
    ide.indPres = Converte(StrToPresencaComprador, presenca);
    // For these forms of presence the note must also say whether an intermediary took part, and
    // the answer given is fixed: none did. For other values the field is not set.
    if (Esta_Na_Lista(presenca, QStringLiteral("|2|3|4|9|")))
        ide.indIntermed = TdfxIndIntermed::iiOperacaoSemIntermediador;
    ide.cMunFG = InteiroExigido(ConfigNF(p, QStringLiteral("EMPRESA-CIDADE-CODIGO")), QStringLiteral("cMunFG_B12"));
    ide.tpImp = TdfxTipoImpressao::tiRetrato;
    ide.tpEmis = cfg.Geral().FormaEmissao;
    // The check digit is computed over the whole access key, which is not put together in this
    // function.
    ide.cDV = 0;
    ide.tpAmb = cfg.WebServices().Ambiente;

    const QString finalidade = p.finalidade();
    // "2", "3" and "4" are converted; blank and "A" mean a normal note. Any other text goes
    // through InteiroExigido, whose number the comma operator then discards, so "1" also ends as
    // fnNormal.
    if (finalidade == QLatin1String("2") || finalidade == QLatin1String("3") || finalidade == QLatin1String("4"))
        ide.finNFe = Converte(StrToFinNFe, finalidade);
    else if (finalidade.isEmpty() || finalidade == QLatin1String("A"))
        ide.finNFe = TdfxFinalidadeNFe::fnNormal;
    else
        ide.finNFe = (InteiroExigido(finalidade, QStringLiteral("finNFe_B25")), TdfxFinalidadeNFe::fnNormal);

    // Referenced documents.
    const QString cfopSemVirgula = p.conjuntos.itens.isEmpty()
        ? QString()
        : p.conjuntos.itens.first().txt(QStringLiteral("CFOP_ITENS")).remove(QLatin1Char(','));
    const QString ecf = nf.txt(QStringLiteral("NR_ECF_REFERENC_NECF_BA22")).trimmed();
    const QString coo = nf.txt(QStringLiteral("COO_CUPFISC_REFERENC_NCOO_BA23")).trimmed();
    // Every call appends one more reference, so the two branches below exclude each other to keep
    // the coupon from being listed twice.
    const auto cupom = [&] {
        TNFrefCollectionItem& r = ide.NFref.New();
        r.RefECF.mod = TdfxModRefECF::ecf2D;
        r.RefECF.nECF = ecf;
        r.RefECF.nCOO = coo;
    };
    // CFOP 5929 is for a sale already recorded on a fiscal coupon, so there a filled ECF number is
    // enough to add the reference. With other CFOPs the document type has to say "ECF". The comma
    // was removed above so that "5,929" compares equal.
    if (cfopSemVirgula != QLatin1String("5929")
        && nf.txt(QStringLiteral("TIPO_DOC_REFERENCIADO")).trimmed() == QLatin1String("ECF"))
        cupom();
    else if (cfopSemVirgula == QLatin1String("5929") && !ecf.isEmpty())
        cupom();
    // This key is an entry of its own, so a note may carry both a coupon and a referenced NF-e.
    // Purpose "3" adds none.
    if (Esta_Na_Lista(finalidade, QStringLiteral("|2|4|")))
        ide.NFref.New().refNFe = nf.txt(QStringLiteral("CHAVE_NF_REFERENCIADA")).trimmed();

    ide.procEmi = TdfxProcEmi::peAplicativoContribuinte;
    // verProc holds at most 20 characters in the layout and may not be empty, hence the cut and
    // the fallback name.
    ide.verProc = versaoPrograma().sVersaoSistema.left(20);
    if (ide.verProc.isEmpty())
        ide.verProc = QStringLiteral("Pellurix");

    // Party allowed to download the XML (the accountant).
    const QString contador
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CNPJ_CONTABILIDADE"), false)
              .remove(QLatin1Char('.'))
              .remove(QLatin1Char('-'))
              .remove(QLatin1Char('/'))
              .trimmed();
    // With no accountant configured the group is left out altogether instead of being sent empty.
    if (!contador.isEmpty())
        nfe.autXML.New().CNPJCPF = contador;
    return true;
}

// Fills the issuer and then judges it. The fields stay in the TNFe even when the result is false,
// so the caller has to go by the returned value.
bool Alimenta_Emitente(PreenchimentoNF& p)
{
    TEmit& emitente = p.nfe().Emit;
    // Trimming here makes a setting of blanks count as missing in the completeness test at the
    // end.
    const auto cfg = [&](const char* chave) { return ConfigNF(p, QString::fromLatin1(chave)).trimmed(); };
    emitente.CNPJCPF = Remove_Pontuacao(cfg("EMPRESA-CGC"));
    // With services on the note a municipal registration is expected, so "ISENTO" fills the gap.
    // The block near the end, which reads the setting through ConfigNF, replaces this value when
    // it finds digits there.
    if (p.itensServico > 0) {
        emitente.IM = Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-INSC_MUNICIPAL")).trimmed();
        if (emitente.IM.isEmpty())
            emitente.IM = QStringLiteral("ISENTO");
    }
    emitente.xNome = cfg("EMPRESA-NOME");
    emitente.xFant = cfg("EMPRESA-NOME_FANTASIA");
    TEndereco& e = emitente.EnderEmit;
    e.xLgr = cfg("EMPRESA-ENDERECO");
    // A missing number becomes "0", so an address without one does not fail the completeness test.
    e.nro = cfg("EMPRESA-NUMERO");
    if (e.nro.isEmpty())
        e.nro = QStringLiteral("0");
    e.xCpl = cfg("EMPRESA-COMPLEMENTO");
    e.xBairro = cfg("EMPRESA-BAIRRO");
    e.cMun = InteiroExigido(cfg("EMPRESA-CIDADE-CODIGO"), QStringLiteral("cMun_C10"));
    e.xMun = cfg("EMPRESA-CIDADE");
    e.UF = cfg("EMPRESA-UF");
    // As an integer the CEP loses its leading zeros: "01310-100" is held as 1310100. An empty one
    // becomes 0, which the test below treats as missing.
    e.CEP = Digitos(cfg("EMPRESA-CEP")).toInt();
    e.cPais = 1058;
    e.xPais = QStringLiteral("BRASIL");
    e.fone = Digitos(cfg("EMPRESA-TELEFONE1"));
    emitente.IE = Digitos(cfg("EMPRESA-INSC_ESTADUAL"));
    // The tax regime is the one stored with the note, unlike the other issuer data, which come
    // from the configuration.
    emitente.CRT = Converte(StrToCRT, p.conjuntos.venNF.txt(QStringLiteral("CRT")).trimmed());
    // This has to come after the services block, so that a real registration wins over "ISENTO".
    // Text without digits changes nothing.
    const QString im = Digitos(cfg("EMPRESA-INSC_MUNICIPAL"));
    if (!im.isEmpty())
        emitente.IM = im;

    // State registration, telephone, complement and regime are not part of this test, so an issuer
    // lacking them still passes.
    const bool completo = !emitente.CNPJCPF.isEmpty() && !emitente.xNome.isEmpty() && !emitente.xFant.isEmpty()
        && !e.xLgr.isEmpty() && !e.nro.isEmpty() && !e.xBairro.isEmpty() && !e.xMun.isEmpty() && !e.UF.isEmpty()
        && !e.xPais.isEmpty() && e.cMun != 0 && e.CEP != 0 && e.cPais != 0;
    if (!completo)
        ExibeMsg(t("Erro! Dados do emitente da NFe estão incompletos. Veja configuração do sistema Guia Empresa. Veja "
                   "também Log_NFe.txt"),
            QStringLiteral("DADOS DO EMITENTE"), 3);
    return completo;
}

// State "EX" marks a buyer abroad and switches the whole function: no CNPJ or CPF, fixed codes for
// the city, and no state registration.
bool Alimenta_Destinatario(PreenchimentoNF& p)
{
    TDest& dest = p.nfe().Dest;
    const LinhaNF& nf = p.conjuntos.venNF;
    const auto campo = [&](const char* c) { return nf.txt(QString::fromLatin1(c)).trimmed(); };
    const bool exterior = campo("ESTADO_CLI") == QLatin1String("EX");
    TEndereco& e = dest.EnderDest;
    dest.CNPJCPF = exterior ? QString() : Digitos(campo("CGC_CPF"));
    // Outside environment "1" the buyer's name is replaced by the fixed sentence that the tax
    // authority requires on test notes.
    dest.xNome = p.ambiente == QLatin1String("1")
        ? campo("NOME_CLI")
        : QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    e.xLgr = campo("ENDERECO_CLI");
    e.nro = campo("NUMERO_ENDERECO");
    e.xCpl = campo("COMPLEMENTO");
    e.xBairro = campo("BAIRRO_CLI");
    if (exterior) {
        // The layout reserves these values for an address abroad. The stored city code is not read
        // in this branch, so a foreign client does not need one.
        e.cMun = 9999999;
        e.xMun = QStringLiteral("EXTERIOR");
        e.UF = QStringLiteral("EX");
        e.CEP = 0;
    } else {
        e.cMun = InteiroExigido(campo("CODIGO_CIDADE"), QStringLiteral("cMun_E10"));
        e.xMun = campo("CIDADE_CLI");
        e.UF = campo("ESTADO_CLI");
        e.CEP = Digitos(campo("CEP_CLI")).toInt();
    }
    // The country comes from the note's row for buyers in Brazil too, unlike the issuer's, which
    // is constant. A blank code gives 0.
    const int pais = Completa_Zeros_Esquerda(campo("CODIGO_PAIS"), 4).toInt();
    e.cPais = pais;
    e.xPais = Nome_Pais(pais).trimmed();
    e.fone = Digitos(campo("FONE_FAX"));
    const QString indicador = campo("INDICADOR_IE");
    dest.indIEDest = Converte(StrToindIEDest, indicador);
    // Both are emptied first so that nothing from an earlier filling of the same note remains when
    // no branch below sets them.
    dest.IE.clear();
    dest.ISUF.clear();
    if (!exterior) {
        const QString ie = Digitos(campo("INSC_EST_RG"));
        // The registration is sent just for indicator "1", a taxpayer; with another indicator the
        // stored digits are left out.
        if (indicador == QLatin1String("1") && !ie.isEmpty())
            dest.IE = ie;
        // Must follow the conversion of the indicator, because it overrides it: with "9" stored
        // and "ISENTO" as registration, the buyer goes out as exempt.
        if (nf.txt(QStringLiteral("INSC_EST_RG")) == QLatin1String("ISENTO")) {
            dest.IE.clear();
            dest.indIEDest = TdfxIndIEDest::inIsento;
        }
    }
    return true;
}

} // namespace pellurix::nfe
