/*
 * Writes the closing groups of the document, from transport, billing and payment to the technical
 * contact. Each writer reads its own branch of NFe and sends tags and fields to Gerador in call
 * order, so moving a call moves the element in the XML. Most groups are skipped when their opening
 * test finds nothing filled, but transp is written every time, and so is pag from 4.00. Every
 * wGrupo with a name needs its partner with a leading slash, which is why the early returns stand
 * before the opening call. Bad content and overlong lists add alerts while the writing goes on.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "dfe/core/texto/XmlDFe.h"
#include "dfe/nfe/escrita/NFeW.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

namespace {
// A value made only of spaces counts as not filled, so it cannot open a group by itself.
bool preenchido(const QString& s)
{
    return !aparar(s).isEmpty();
}

const QString kIsento = QStringLiteral("ISENTO");
} // namespace

// Has no opening test: transp and modFrete go out even when there is no carrier, vehicle or
// volume. The nested writers decide for themselves whether they have anything to add.
void TNFeW::GerarGrupoTransp()
{
    const TTransp& t = NFe.Transp;
    Gerador.wGrupo(QStringLiteral("transp"), QStringLiteral("X01"));
    texto(QStringLiteral("X02"), QStringLiteral("modFrete"), 1, 1, 1, modFreteToStr(t.modFrete),
        QStringLiteral("Modalidade do Frete"));
    GerarGrupoTransporta();
    GerarGrupoRetTransp();
    GerarGrupoVeicTransp();
    // More than five trailers raise one alert, yet the loop below still writes them all.
    alertaOcorrencias(
        t.Reboque.Count(), 5, QStringLiteral("X22"), QStringLiteral("reboque"), QStringLiteral("Reboque"));
    for (const TreboqueCollectionItem& r : t.Reboque) {
        Gerador.wGrupo(QStringLiteral("reboque"), QStringLiteral("X22"));
        texto(QStringLiteral("X23"), QStringLiteral("placa"), 6, 7, 1, r.placa, QStringLiteral("Placa do Veículo"));
        texto(QStringLiteral("X24"), QStringLiteral("UF"), 2, 2, 0, r.UF, QStringLiteral("Sigla da UF"));
        // The state is optional, so an empty one is left alone and only a given one is checked.
        if (!r.UF.isEmpty() && !ValidarUF(r.UF))
            alertaInvalido(QStringLiteral("X24"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"));
        texto(QStringLiteral("X25"), QStringLiteral("RNTC"), 1, 20, 0, r.RNTC,
            QStringLiteral("Registro Nacional de Transportador de Carga (ANTT)"));
        Gerador.wGrupo(QStringLiteral("/reboque"));
    }
    texto(QStringLiteral("X25a"), QStringLiteral("vagao"), 1, 20, 0, t.vagao, QStringLiteral("Identificação do vagão"));
    texto(QStringLiteral("X25b"), QStringLiteral("balsa"), 1, 20, 0, t.balsa, QStringLiteral("Identificação da balsa"));
    GerarGrupoVol();
    Gerador.wGrupo(QStringLiteral("/transp"));
}

void TNFeW::GerarGrupoTransporta()
{
    const TTransporta& t = NFe.Transp.Transporta;
    // Any one of the six fields is enough to open the group. The rest are then written with
    // occurrence 0, so a carrier known only by name is acceptable.
    if (!preenchido(t.CNPJCPF) && !preenchido(t.xNome) && !preenchido(t.IE) && !preenchido(t.xEnder)
        && !preenchido(t.xMun) && !preenchido(t.UF))
        return;
    Gerador.wGrupo(QStringLiteral("transporta"), QStringLiteral("X03"));
    // cnpjCpf treats the number as required by default, so it is called only when there is one.
    // Without this test a carrier with no CNPJ or CPF would be handled as lacking a required
    // field.
    if (preenchido(t.CNPJCPF))
        cnpjCpf(QStringLiteral("X04"), QStringLiteral("X05"), t.CNPJCPF);
    texto(QStringLiteral("X06"), QStringLiteral("xNome"), 1, 60, 0, t.xNome, QStringLiteral("Razão social ou Nome"));
    const QString descricaoIE = QStringLiteral("Inscrição Estadual");
    // The word ISENTO is a legal value here but has no digits, so it must bypass Somente_Digitos
    // or it would be lost. Other registrations are reduced to their digits.
    texto(QStringLiteral("X07"), QStringLiteral("IE"), 2, 14, 0,
        aparar(t.IE) == kIsento ? kIsento : Somente_Digitos(t.IE), descricaoIE);
    // The check is off unless the option asks for it, and it receives the registration as typed
    // together with the carrier's state, not the value written above.
    if (Opcoes.ValidarInscricoes && !ValidarIE(t.IE, t.UF))
        alertaInvalido(QStringLiteral("X07"), QStringLiteral("IE"), descricaoIE);
    texto(QStringLiteral("X08"), QStringLiteral("xEnder"), 1, 60, 0, t.xEnder, QStringLiteral("Endereço Completo"));
    texto(QStringLiteral("X09"), QStringLiteral("xMun"), 1, 60, 0, t.xMun, QStringLiteral("Nome do município"));
    if (preenchido(t.UF)) {
        texto(QStringLiteral("X10"), QStringLiteral("UF"), 1, 2, 0, t.UF, QStringLiteral("Sigla da UF"));
        if (!ValidarUF(t.UF))
            alertaInvalido(QStringLiteral("X10"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"));
    }
    Gerador.wGrupo(QStringLiteral("/transporta"));
}

void TNFeW::GerarGrupoRetTransp()
{
    const TretTransp& r = NFe.Transp.retTransp;
    // Amounts count only when positive, so zeros alone do not open the group. Once it is open all
    // six fields have occurrence 1: a retention holding only vServ = 100 still passes the other
    // five to Gerador as required.
    if (!r.vServ.positivo() && !r.vBCRet.positivo() && !r.pICMSRet.positivo() && !r.vICMSRet.positivo()
        && !preenchido(r.CFOP) && r.cMunFG <= 0)
        return;
    Gerador.wGrupo(QStringLiteral("retTransp"), QStringLiteral("X11"));
    dec2(QStringLiteral("X12"), QStringLiteral("vServ"), 15, 1, r.vServ,
        QStringLiteral("Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"));
    dec2(QStringLiteral("X13"), QStringLiteral("vBCRet"), 15, 1, r.vBCRet, QStringLiteral("BC da Retenção do ICMS"));
    dec2(QStringLiteral("X14"), QStringLiteral("pICMSRet"), 5, 1, r.pICMSRet, QStringLiteral("Alíquota da Retenção"));
    dec2(QStringLiteral("X15"), QStringLiteral("vICMSRet"), 15, 1, r.vICMSRet, QStringLiteral("Valor do ICMS Retido"));
    digitos(QStringLiteral("X16"), QStringLiteral("CFOP"), 4, 4, 1, r.CFOP, QStringLiteral("CFOP"));
    // The code is sent as text with a fixed length of 7. If another field opened the group and
    // cMunFG is 0, the text is "0", one character long, and the code also goes through
    // ValidarMunicipio below.
    texto(QStringLiteral("X17"), QStringLiteral("cMunFG"), 7, 7, 1, QString::number(r.cMunFG),
        QStringLiteral("Código do Município FG"));
    if (!ValidarMunicipio(r.cMunFG))
        alertaInvalido(QStringLiteral("X17"), QStringLiteral("cMunFG"), QStringLiteral("Código do Município FG"));
    Gerador.wGrupo(QStringLiteral("/retTransp"));
}

void TNFeW::GerarGrupoVeicTransp()
{
    const TveicTransp& v = NFe.Transp.veicTransp;
    // Any of the three fields opens the group, but only placa is required inside it. A vehicle
    // with just a state therefore still has its plate asked for.
    if (!preenchido(v.placa) && !preenchido(v.UF) && !preenchido(v.RNTC))
        return;
    Gerador.wGrupo(QStringLiteral("veicTransp"), QStringLiteral("X18"));
    texto(QStringLiteral("X19"), QStringLiteral("placa"), 6, 7, 1, v.placa, QStringLiteral("Placa do Veículo"));
    texto(QStringLiteral("X20"), QStringLiteral("UF"), 2, 2, 0, v.UF, QStringLiteral("Sigla da UF"));
    if (!v.UF.isEmpty() && !ValidarUF(v.UF))
        alertaInvalido(QStringLiteral("X20"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"));
    texto(QStringLiteral("X21"), QStringLiteral("RNTC"), 1, 20, 0, v.RNTC,
        QStringLiteral("Registro Nacional de Transportador de Carga (ANTT)"));
    Gerador.wGrupo(QStringLiteral("/veicTransp"));
}

void TNFeW::GerarGrupoVol()
{
    // One vol is written per entry and an empty list writes nothing. No limit on the number of
    // volumes is checked here.
    for (const TVolCollectionItem& v : NFe.Transp.Vol) {
        Gerador.wGrupo(QStringLiteral("vol"), QStringLiteral("X26"));
        inteiro(QStringLiteral("X27"), QStringLiteral("qVol"), 1, 15, 1, v.qVol,
            QStringLiteral("Quantidade de volumes transportados"));
        texto(QStringLiteral("X28"), QStringLiteral("esp"), 1, 60, 0, v.esp,
            QStringLiteral("Espécie dos volumes transportados"));
        texto(QStringLiteral("X29"), QStringLiteral("marca"), 1, 60, 0, v.marca,
            QStringLiteral("Marca dos volumes transportados"));
        texto(QStringLiteral("X30"), QStringLiteral("nVol"), 1, 60, 0, v.nVol,
            QStringLiteral("Numeração dos volumes transportados"));
        decimal(TTipoCampoXML::tcDec3, QStringLiteral("X31"), QStringLiteral("pesoL"), 1, 15, 0, v.pesoL,
            QStringLiteral("Peso Líquido (em kg)"));
        decimal(TTipoCampoXML::tcDec3, QStringLiteral("X32"), QStringLiteral("pesoB"), 1, 15, 0, v.pesoB,
            QStringLiteral("Peso Bruto (em kg)"));
        // Seals belong to their volume, so each lacres group must be opened and closed before the
        // vol around it closes.
        for (const TLacresCollectionItem& l : v.Lacres) {
            Gerador.wGrupo(QStringLiteral("lacres"), QStringLiteral("X33"));
            texto(QStringLiteral("X34"), QStringLiteral("nLacre"), 1, 60, 1, l.nLacre,
                QStringLiteral("Número dos Lacres"));
            Gerador.wGrupo(QStringLiteral("/lacres"));
        }
        Gerador.wGrupo(QStringLiteral("/vol"));
    }
}

void TNFeW::GerarGrupoCobr()
{
    const TCobr& c = NFe.Cobr;
    // The invoice counts as present when it has a number or any positive amount. It is kept in a
    // flag because it decides both whether cobr opens and whether fat is written inside it.
    const bool fat
        = preenchido(c.Fat.nFat) || c.Fat.vOrig.positivo() || c.Fat.vDesc.positivo() || c.Fat.vLiq.positivo();
    // Instalments can stand without an invoice, and an invoice without instalments; cobr is left
    // out only when both are missing.
    if (!fat && c.Dup.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("cobr"), QStringLiteral("Y01"));
    if (fat) {
        // The invoice fields become required only when the option is on and the layout is at least
        // 4.00. Under 3.10 the result is 0 whatever the option says; under 4.00 with the option
        // on, even a zero vDesc is passed as required.
        const int oc = Opcoes.CamposFatObrigatorios && versaoAPartirDe(4) ? 1 : 0;
        Gerador.wGrupo(QStringLiteral("fat"), QStringLiteral("Y02"));
        texto(QStringLiteral("Y03"), QStringLiteral("nFat"), 1, 60, oc, c.Fat.nFat, QStringLiteral("Número da fatura"));
        dec2(QStringLiteral("Y04"), QStringLiteral("vOrig"), 15, oc, c.Fat.vOrig,
            QStringLiteral("Valor Original da Fatura"));
        dec2(QStringLiteral("Y05"), QStringLiteral("vDesc"), 15, oc, c.Fat.vDesc, QStringLiteral("Valor do desconto"));
        dec2(QStringLiteral("Y06"), QStringLiteral("vLiq"), 15, oc, c.Fat.vLiq,
            QStringLiteral("Valor Líquido da Fatura"));
        Gerador.wGrupo(QStringLiteral("/fat"));
    }
    // Separate from the value used inside fat: number and due date of an instalment depend on the
    // version alone, and CamposFatObrigatorios has no effect on them. The amount vDup is required
    // in every version.
    const int oc = versaoAPartirDe(4) ? 1 : 0;
    for (const TDupCollectionItem& d : c.Dup) {
        Gerador.wGrupo(QStringLiteral("dup"), QStringLiteral("Y07"));
        texto(QStringLiteral("Y08"), QStringLiteral("nDup"), 1, 60, oc, d.nDup, QStringLiteral("Número da duplicata"));
        data(QStringLiteral("Y09"), QStringLiteral("dVenc"), oc, d.dVenc, QStringLiteral("Data de vencimento"));
        dec2(QStringLiteral("Y10"), QStringLiteral("vDup"), 15, 1, d.vDup, QStringLiteral("Valor da duplicata"));
        Gerador.wGrupo(QStringLiteral("/dup"));
    }
    alertaOcorrencias(
        c.Dup.Count(), 120, QStringLiteral("Y07"), QStringLiteral("dup"), QStringLiteral("Numero do item"));
    Gerador.wGrupo(QStringLiteral("/cobr"));
}

// Writes the fields of one payment without a group around them. The caller has to have opened
// detPag or pag first and closes it afterwards, which lets both layouts share this code.
void TNFeW::GerarDetPag(const TpagCollectionItem& p)
{
    texto(QStringLiteral("YA02"), QStringLiteral("tPag"), 2, 2, 1, FormaPagamentoToStr(p.tPag),
        QStringLiteral("Forma de Pagamento"));
    texto(QStringLiteral("YA02a"), QStringLiteral("xPag"), 2, 60, 0, p.xPag,
        QStringLiteral("Descrição da forma de Pagamento"));
    dec2(QStringLiteral("YA03"), QStringLiteral("vPag"), 15, 1, p.vPag, QStringLiteral("Valor do Pagamento"));
    if (p.dPag.isValid())
        data(QStringLiteral("YA03a"), QStringLiteral("dPag"), 0, p.dPag,
            QStringLiteral("Data de pagamento do Documento de Arrecadação"));
    // The two fields go together: either one being filled makes both required, so a CNPJ without
    // its state still asks for UFPag.
    if (!p.CNPJPag.isEmpty() || !p.UFPag.isEmpty()) {
        texto(QStringLiteral("YA03c"), QStringLiteral("CNPJPag"), 14, 14, 1, p.CNPJPag,
            QStringLiteral("CNPJ Transacional do Pagamento"));
        texto(QStringLiteral("YA03d"), QStringLiteral("UFPag"), 2, 2, 1, p.UFPag,
            QStringLiteral("UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido"));
    }
    // The integration type decides whether card exists. When its text form is empty the method
    // ends here, and the CNPJ, brand, authorisation, beneficiary and terminal of the payment are
    // not written even if the model holds them.
    if (tpIntegraToStr(p.tpIntegra).isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("card"), QStringLiteral("YA04"));
    texto(QStringLiteral("YA04a"), QStringLiteral("tpIntegra"), 1, 1, 1, tpIntegraToStr(p.tpIntegra),
        QStringLiteral("Tipo de Integração para pagamento"));
    texto(QStringLiteral("YA05"), QStringLiteral("CNPJ"), 14, 14, 0, p.CNPJ, QStringLiteral("CNPJ(MF)"));
    texto(QStringLiteral("YA06"), QStringLiteral("tBand"), 2, 2, 0, BandeiraCartaoToStr(p.tBand),
        QStringLiteral("Bandeira da Operadora de Cartão"));
    texto(QStringLiteral("YA07"), QStringLiteral("cAut"), 1, 128, 0, p.cAut, QStringLiteral("Número da Autorização"));
    texto(QStringLiteral("YA07a"), QStringLiteral("CNPJReceb"), 14, 14, 0, p.CNPJReceb,
        QStringLiteral("CNPJ do beneficiário do pagamento"));
    texto(QStringLiteral("YA07b"), QStringLiteral("idTermPag"), 0, 40, 0, p.idTermPag,
        QStringLiteral("Identificador do terminal de pagamento"));
    Gerador.wGrupo(QStringLiteral("/card"));
}

void TNFeW::GerarGrupoPag()
{
    const TpagCollection& pag = NFe.pag;
    // The payments are nested differently by version. Three payments give one pag with three
    // detPag from 4.00, and three separate pag groups before it. With an empty list, 4.00 still
    // writes the outer pag while the older layouts write nothing.
    if (versaoAPartirDe(4)) {
        Gerador.wGrupo(QStringLiteral("pag"), QStringLiteral("YA01"));
        for (const TpagCollectionItem& p : pag) {
            Gerador.wGrupo(QStringLiteral("detPag"), QStringLiteral("YA01a"));
            // Written here and not in GerarDetPag because only the 4.00 branch carries it inside
            // the payment.
            texto(QStringLiteral("YA01b"), QStringLiteral("indPag"), 1, 1, 0, IndpagToStr(p.indPag),
                QStringLiteral("Indicador da forma de pagamento"));
            GerarDetPag(p);
            Gerador.wGrupo(QStringLiteral("/detPag"));
        }
        // The change belongs to the whole collection, not to one payment, so it follows the loop
        // once. The older branch does not write it.
        dec2(QStringLiteral("YA09"), QStringLiteral("vTroco"), 15, 0, pag.vTroco, QStringLiteral("Valor do Pagamento"));
        Gerador.wGrupo(QStringLiteral("/pag"));
    } else {
        for (const TpagCollectionItem& p : pag) {
            Gerador.wGrupo(QStringLiteral("pag"), QStringLiteral("YA01"));
            GerarDetPag(p);
            Gerador.wGrupo(QStringLiteral("/pag"));
        }
    }
    // Counts payments, not pag tags, so the same limit of 100 serves both branches.
    alertaOcorrencias(pag.Count(), 100, QStringLiteral("YA01"), QStringLiteral("pag"), {});
}

void TNFeW::GerarGrupoInfIntermed()
{
    const TinfIntermed& i = NFe.infIntermed;
    // Either field opens the group, and both are required once it is open.
    if (!preenchido(i.CNPJ) && !preenchido(i.idCadIntTran))
        return;
    Gerador.wGrupo(QStringLiteral("infIntermed"), QStringLiteral("YB01"));
    texto(QStringLiteral("YB02"), QStringLiteral("CNPJ"), 14, 14, 1, i.CNPJ,
        QStringLiteral("CNPJ do Intermediador da Transação"));
    texto(QStringLiteral("YB03"), QStringLiteral("idCadIntTran"), 2, 60, 1, i.idCadIntTran,
        QStringLiteral("Nome do usuário ou identificação do perfil do vendedor no site do intermediador"));
    Gerador.wGrupo(QStringLiteral("/infIntermed"));
}

void TNFeW::GerarGrupoInfAdic()
{
    const TInfAdic& a = NFe.InfAdic;
    // A list with a single entry opens the group even when both free texts are blank.
    if (!preenchido(a.infAdFisco) && !preenchido(a.infCpl) && a.obsCont.isEmpty() && a.obsFisco.isEmpty()
        && a.procRef.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
    texto(QStringLiteral("Z02"), QStringLiteral("infAdFisco"), 1, 2000, 0, a.infAdFisco,
        QStringLiteral("Informações adicionais de interesse do Fisco"));
    texto(QStringLiteral("Z03"), QStringLiteral("infCpl"), 1, 5000, 0, a.infCpl,
        QStringLiteral("Informações complementares de interesse do Contribuinte"));
    // Contributor and tax authority observations have the same shape, so one loop serves both and
    // this table holds what differs. The list members are references into NFe.InfAdic, so nothing
    // is copied. The order of the rows is the order in the XML: obsCont first, then obsFisco.
    const struct {
        const TobsContCollection& lista;
        const char* tag;
        const char* id;
        const char* idXCampo;
        const char* idXTexto;
        const char* descricao;
        bool aparaCampo; // the attribute of obsFisco holds the trimmed xCampo
    } listas[] = { { a.obsCont, "obsCont", "Z04", "ZO5", "Z06", "Observações de interesse do Contribuite", false },
        { a.obsFisco, "obsFisco", "Z07", "ZO8", "Z09", "Observações de interesse do Fisco", true } };
    for (const auto& l : listas) {
        alertaOcorrencias(
            l.lista.Count(), 10, QLatin1String(l.id), QLatin1String(l.tag), QString::fromUtf8(l.descricao));
        for (const TobsContCollectionItem& o : l.lista) {
            alertasXCampo(o.xCampo, QLatin1String(l.idXCampo));
            const QString campo = l.aparaCampo ? aparar(o.xCampo) : o.xCampo;
            // The attribute travels inside the group name, so its value has to be escaped here; a
            // raw & or < would break the opening tag. Both arguments are given to a single arg
            // call, which replaces them in one pass, so a name containing "%1" is not taken for a
            // placeholder as it could be with chained calls.
            Gerador.wGrupo(QStringLiteral("%1 xCampo=\"%2\"").arg(QLatin1String(l.tag), EscaparTextoXML(campo)),
                QLatin1String(l.id));
            texto(QLatin1String(l.idXTexto), QStringLiteral("xTexto"), 1, 60, 1, o.xTexto,
                QStringLiteral("Conteúdo do Campo"));
            // The closing name is built from the tag alone, since an end tag cannot carry the
            // attribute.
            Gerador.wGrupo(QLatin1Char('/') + QLatin1String(l.tag));
        }
    }
    for (const TprocRefCollectionItem& p : a.procRef) {
        Gerador.wGrupo(QStringLiteral("procRef"), QStringLiteral("Z10"));
        texto(QStringLiteral("Z11"), QStringLiteral("nProc"), 1, 60, 1, p.nProc,
            QStringLiteral("Identificador do processo ou ato concessório"));
        texto(QStringLiteral("Z12"), QStringLiteral("indProc"), 1, 1, 1, IndProcToStr(p.indProc),
            QStringLiteral("Indicador da origem do processo"));
        // The kind of act is written only for processes whose origin is ipSEFAZ; for other origins
        // a filled tpAto is ignored.
        if (p.indProc == TdfxIndProc::ipSEFAZ)
            texto(QStringLiteral("Z13"), QStringLiteral("tpAto"), 2, 2, 0, tpAtoToStr(p.tpAto),
                QStringLiteral("Tipo do Ato Concessório"));
        Gerador.wGrupo(QStringLiteral("/procRef"));
    }
    alertaOcorrencias(a.procRef.Count(), 100, QStringLiteral("Z10"), QStringLiteral("procRef"), {});
    Gerador.wGrupo(QStringLiteral("/infAdic"));
}

void TNFeW::GerarGrupoExporta()
{
    const TExporta& e = NFe.exporta;
    const bool a310 = versaoAPartirDe(3.1);
    // The version chooses which pair of model fields is read, and the tag names below follow the
    // same flag. Layout 3.00 takes UFEmbarq and xLocEmbarq, while 3.10 and 4.00 take UFSaidaPais
    // and xLocExporta. Data held only in the other pair does not open the group.
    const QString& uf = a310 ? e.UFSaidaPais : e.UFEmbarq;
    const QString& local = a310 ? e.xLocExporta : e.xLocEmbarq;
    if (!preenchido(uf) && !preenchido(local))
        return;
    Gerador.wGrupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
    const QString descricaoUF = QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos");
    texto(QStringLiteral("ZA02"), a310 ? QStringLiteral("UFSaidaPais") : QStringLiteral("UFEmbarq"), 2, 2, 1, uf,
        descricaoUF);
    // No test for an empty state is made first, because the state is required in this group. One
    // opened by the place alone has its blank state checked as well.
    if (!ValidarUF(uf))
        alertaInvalido(
            QStringLiteral("ZA02"), a310 ? QStringLiteral("UFSaidaPais") : QStringLiteral("UFEmbarq"), descricaoUF);
    texto(QStringLiteral("ZA03"), a310 ? QStringLiteral("xLocExporta") : QStringLiteral("xLocEmbarq"), 1, 60, 1, local,
        QStringLiteral("Local onde ocorrerá o embarque dos produtos"));
    // Exists only from 3.10 and takes no part in the opening test, so a dispatch place alone
    // produces no exporta group.
    if (a310)
        texto(QStringLiteral("ZA04"), QStringLiteral("xLocDespacho"), 1, 60, 0, e.xLocDespacho,
            QStringLiteral("Local de Despacho"));
    Gerador.wGrupo(QStringLiteral("/exporta"));
}

void TNFeW::GerarGrupoCompra()
{
    const TCompra& c = NFe.compra;
    // All three fields are optional; the test only prevents an empty compra element.
    if (!preenchido(c.xNEmp) && !preenchido(c.xPed) && !preenchido(c.xCont))
        return;
    Gerador.wGrupo(QStringLiteral("compra"), QStringLiteral("ZB01"));
    texto(QStringLiteral("ZB02"), QStringLiteral("xNEmp"), 1, 22, 0, c.xNEmp, QStringLiteral("Nota de Empenho"));
    texto(QStringLiteral("ZB03"), QStringLiteral("xPed"), 1, 60, 0, c.xPed, QStringLiteral("Pedido"));
    texto(QStringLiteral("ZB04"), QStringLiteral("xCont"), 1, 60, 0, c.xCont, QStringLiteral("Contrato"));
    Gerador.wGrupo(QStringLiteral("/compra"));
}

void TNFeW::GerarGrupoCana()
{
    const TCana& c = NFe.cana;
    // Only the harvest, the reference and the two lists are tested. Quantities and amounts filled
    // on their own, such as qTotMes or vFor, do not open the group.
    if (!preenchido(c.safra) && !preenchido(c.ref) && c.forDia.isEmpty() && c.deduc.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("cana"), QStringLiteral("ZC01"));
    texto(QStringLiteral("ZC02"), QStringLiteral("safra"), 4, 9, 0, c.safra, QStringLiteral("Identificação da safra"));
    texto(QStringLiteral("ZC03"), QStringLiteral("ref"), 4, 9, 0, c.ref, QStringLiteral("Mês e ano de referência"));
    // The limit matches the longest month, with one delivery group per day. The alert comes before
    // the loop and removes no entry.
    alertaOcorrencias(c.forDia.Count(), 31, QStringLiteral("ZC04"), QStringLiteral("forDia"),
        QStringLiteral("Grupo de Fornecimento diário de cana"));
    for (const TForDiaCollectionItem& f : c.forDia) {
        // The day is an attribute, so it is built into the group name, and the closing call below
        // uses the bare name.
        Gerador.wGrupo(QStringLiteral("forDia dia=\"%1\"").arg(f.dia), QStringLiteral("ZC04"));
        decimal(TTipoCampoXML::tcDec10, QStringLiteral("ZC06"), QStringLiteral("qtde"), 11, 21, 1, f.qtde,
            QStringLiteral("Quantidade"));
        Gerador.wGrupo(QStringLiteral("/forDia"));
    }
    // The three totals are copied from the model and required. Nothing here adds up the daily
    // quantities, so the caller must fill totals that agree with them.
    decimal(TTipoCampoXML::tcDec10, QStringLiteral("ZC07"), QStringLiteral("qTotMes"), 1, 21, 1, c.qTotMes,
        QStringLiteral("Quantidade Total do Mês"));
    decimal(TTipoCampoXML::tcDec10, QStringLiteral("ZC08"), QStringLiteral("qTotAnt"), 1, 21, 1, c.qTotAnt,
        QStringLiteral("Quantidade Total Anterior"));
    decimal(TTipoCampoXML::tcDec10, QStringLiteral("ZC09"), QStringLiteral("qTotGer"), 1, 21, 1, c.qTotGer,
        QStringLiteral("Quantidade Total Geral"));
    alertaOcorrencias(c.deduc.Count(), 10, QStringLiteral("ZC10"), QStringLiteral("deduc"),
        QStringLiteral("Grupo de Deduções – Taxas e Contribuições"));
    for (const TDeducCollectionItem& d : c.deduc) {
        Gerador.wGrupo(QStringLiteral("deduc"), QStringLiteral("ZC10"));
        texto(QStringLiteral("ZC11"), QStringLiteral("xDed"), 1, 60, 1, d.xDed, QStringLiteral("Descrição da Dedução"));
        dec2(QStringLiteral("ZC12"), QStringLiteral("vDed"), 15, 1, d.vDed, QStringLiteral("Valor da Dedução"));
        Gerador.wGrupo(QStringLiteral("/deduc"));
    }
    // These amounts also come straight from the model: vTotDed is not summed from the deductions,
    // and vLiqFor is not worked out from vFor and vTotDed.
    dec2(QStringLiteral("ZC13"), QStringLiteral("vFor"), 15, 1, c.vFor, QStringLiteral("Valor dos Fornecimentos"));
    dec2(QStringLiteral("ZC14"), QStringLiteral("vTotDed"), 15, 1, c.vTotDed, QStringLiteral("Valor Total da Dedução"));
    dec2(QStringLiteral("ZC15"), QStringLiteral("vLiqFor"), 15, 1, c.vLiqFor,
        QStringLiteral("Valor Líquido dos Fornecimentos"));
    Gerador.wGrupo(QStringLiteral("/cana"));
}

void TNFeW::GerarGrupoInfRespTec()
{
    const TinfRespTec& r = NFe.infRespTec;
    // The CNPJ alone decides whether the group exists. Contact, e-mail and telephone are required
    // once it does, but cannot open it.
    if (r.CNPJ.isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("infRespTec"), QStringLiteral("#081"));
    Gerador.wCampoCNPJ(QStringLiteral("#82"), r.CNPJ, 1058, true);
    texto(QStringLiteral("#083"), QStringLiteral("xContato"), 2, 60, 1, r.xContato,
        QStringLiteral("Nome da pessoa a ser contatada"));
    texto(QStringLiteral("#084"), QStringLiteral("email"), 6, 60, 1, r.email, QStringLiteral("Endereço de E-mail"));
    texto(QStringLiteral("#085"), QStringLiteral("fone"), 7, 12, 1, r.fone, QStringLiteral("Telefone"));
    // The CSRT itself never reaches the document: only its hash with the key.
    if (IdCSRT != 0 && !CSRT.isEmpty()) {
        // Identifier and hash are written as a pair. With a zero IdCSRT or an empty CSRT both are
        // left out and the rest of the group stands.
        inteiro(QStringLiteral("#086"), QStringLiteral("idCSRT"), 2, 2, 1, IdCSRT,
            QStringLiteral("Identificador do código de segurança do responsável técnico"));
        // The hash depends on m_chave, so the access key must already be in place when this method
        // runs. A change to the key afterwards would leave a hash that no longer matches the
        // document.
        texto(QStringLiteral("#087"), QStringLiteral("hashCSRT"), 28, 28, 1, CalcularHashCSRT(CSRT, m_chave),
            QStringLiteral("Hash do token do código de segurança do responsável técnico"));
    }
    Gerador.wGrupo(QStringLiteral("/infRespTec"));
}

} // namespace pellurix::dfe::nfe
