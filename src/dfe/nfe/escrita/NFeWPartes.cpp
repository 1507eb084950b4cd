/*
 * Writes the party sections of an NF-e through Gerador: issuer, avulsa block, recipient, pickup
 * and delivery places, and the autXML entries. Addresses take a shared path: AjustarMunicipioUF
 * turns the stored city, UF and country into the values to print, and GerarLogradouro numbers and
 * writes the seven common fields. Delivery places skip the first step. Validation only adds
 * alerts, so no field is dropped for failing it. Data comes from NFe and switches from Opcoes, and
 * only the recipient method writes back to the model. Every opened group must reach its closing
 * wGrupo call, and call order is element order in the XML.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/MunicipiosIBGE.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "dfe/nfe/escrita/NFeW.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

namespace {
// Matched after trimming and with exact case. It contains no digits, so reducing it with
// Somente_Digitos would erase it.
const QString kIsentoNFeWPartes = QStringLiteral("ISENTO");

// "ISENTO" as it is, anything else by its digits.
QString inscricao(const QString& ie)
{
    // " ISENTO " gives "ISENTO" and "123.456-7" gives "1234567". Lower-case "isento" misses the
    // comparison and comes out empty, having no digits.
    return aparar(ie) == kIsentoNFeWPartes ? kIsentoNFeWPartes : Somente_Digitos(ie);
}

// Replaces the recipient's name in the output only; the model keeps the real one.
const QString kHomologacaoDestinatario = QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
} // namespace

// Returns the city code, name and UF to print, leaving the model alone. With NormatizarMunicipios
// on, a missing code is looked up from name and UF first, and a missing name is looked up from the
// code afterwards. With it off, a domestic address comes back exactly as given.
TNFeW::Municipio TNFeW::AjustarMunicipioUF(int codigo, const QString& nome, const QString& uf, int pais) const
{
    // 1058 is Brazil. Any other value takes this exit, an unset 0 included, so the stored city and
    // UF are discarded even when filled.
    if (pais != 1058)
        return { 9999999, QStringLiteral("EXTERIOR"), QStringLiteral("EX") };
    Municipio m { codigo, nome, uf };
    if (Opcoes.NormatizarMunicipios) {
        // The writer never raises: a table that cannot be read leaves the code at 0 (and its alert).
        if (m.codigo == 0 && m.nome != QLatin1String("EXTERIOR")) {
            try {
                m.codigo = ObterCodigoMunicipioIBGE(m.nome, m.uf, Opcoes.PathArquivoMunicipios);
            } catch (const std::exception&) {
                m.codigo = 0;
            }
        }
        // Runs after the code lookup, so it sees the final code. 9999999 is the foreign marker and
        // has no city to find.
        if (m.nome.isEmpty() && m.codigo != 9999999) {
            QString ufAchada;
            QString nomeAchado;
            ObterNomeMunicipioIBGE(m.codigo, Opcoes.PathArquivoMunicipios, false, ufAchada, nomeAchado);
            m.nome = nomeAchado;
            // The UF is replaced together with the name, even if the caller supplied one, so that
            // both come from the same lookup.
            m.uf = ufAchada;
        }
    }
    return m;
}

// Writes the issuer group. The state registration goes out through inscricao, while its validation
// reads the raw model value against the UF derived from Ide.cUF, not the UF of the address.
void TNFeW::GerarGrupoEmit()
{
    const TEmit& emitente = NFe.Emit;
    Gerador.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    cnpjCpf(QStringLiteral("C02"), QStringLiteral("C02a"), emitente.CNPJCPF);
    texto(QStringLiteral("C03"), QStringLiteral("xNome"), 2, 60, 1, emitente.xNome,
        QStringLiteral("Razão Social ou Nome"));
    texto(QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0, emitente.xFant, QStringLiteral("Nome fantasia"));
    GerarGrupoEnderEmit();
    const QString descricaoIE = QStringLiteral("Inscrição Estadual");
    texto(QStringLiteral("C17"), QStringLiteral("IE"), 0, 14, 1, inscricao(emitente.IE), descricaoIE);
    // Documents issued as peAvulsaFisco skip the check. Otherwise a missing registration and an
    // invalid one raise different alerts, and the empty case is tested first so ValidarIE is not
    // asked about an empty value.
    if (Opcoes.ValidarInscricoes && NFe.Ide.procEmi != TdfxProcEmi::peAvulsaFisco) {
        if (emitente.IE.isEmpty())
            alerta(QStringLiteral("C17"), QStringLiteral("IE"), descricaoIE, QStringLiteral("Nenhum valor informado"));
        else if (!ValidarIE(emitente.IE, CUFtoUF(NFe.Ide.cUF)))
            alertaInvalido(QStringLiteral("C17"), QStringLiteral("IE"), descricaoIE);
    }
    texto(QStringLiteral("C18"), QStringLiteral("IEST"), 2, 14, 0, emitente.IEST,
        QStringLiteral("Inscrição Estadual do Substituto tributário"));
    texto(QStringLiteral("C19"), QStringLiteral("IM"), 1, 15, 0, emitente.IM, QStringLiteral("Inscrição Municipal"));
    // CNAE depends on the municipal registration: without IM it is left out even when the model
    // has it.
    if (!emitente.IM.isEmpty())
        texto(QStringLiteral("C20"), QStringLiteral("CNAE"), 7, 7, 0, emitente.CNAE, QStringLiteral("CNAE fiscal"));
    if (versaoAPartirDe(2))
        texto(QStringLiteral("C21"), QStringLiteral("CRT"), 1, 1, 1, CRTToStr(emitente.CRT),
            QStringLiteral("Código de Regime Tributário"));
    Gerador.wGrupo(QStringLiteral("/emit"));
}

// Writes the seven fields that issuer, recipient, pickup and delivery addresses have in common.
// The caller opens the group and supplies the city already adjusted, because the code and UF are
// validated here exactly as received.
void TNFeW::GerarLogradouro(const Logradouro& l, const Municipio& m)
{
    const auto id = [&l](int deslocamento) {
        // Pads the number to two digits. Letter C with first id 6 runs from C06 to C12, and letter
        // F with first id 3 runs from F03 to F09. Callers continue by hand at C13 or F10, so
        // adding a field here shifts into their ids.
        return l.letra + QStringLiteral("%1").arg(l.primeiroId + deslocamento, 2, 10, QLatin1Char('0'));
    };
    texto(id(0), QStringLiteral("xLgr"), 2, 60, 1, l.xLgr, QStringLiteral("Logradouro"));
    texto(id(1), QStringLiteral("nro"), 1, 60, 1, l.nro, l.descricaoNumero);
    texto(id(2), QStringLiteral("xCpl"), 1, 60, 0, l.xCpl, QStringLiteral("Complemento"));
    texto(id(3), QStringLiteral("xBairro"), l.minBairro, 60, 1, l.xBairro, QStringLiteral("Bairro"));
    inteiro(id(4), QStringLiteral("cMun"), 1, 7, 1, m.codigo, l.descricaoMunicipio);
    if (!ValidarMunicipio(m.codigo))
        alertaInvalido(id(4), QStringLiteral("cMun"), l.descricaoMunicipio);
    texto(id(5), QStringLiteral("xMun"), 2, 60, 1, m.nome, QStringLiteral("Nome do município"));
    texto(id(6), QStringLiteral("UF"), 2, 2, 1, m.uf, QStringLiteral("Sigla da UF"));
    if (!ValidarUF(m.uf))
        alertaInvalido(id(6), QStringLiteral("UF"), QStringLiteral("Sigla da UF"));
}

// Unlike the recipient's address, this one needs a neighbourhood of at least two characters and a
// CEP with occurrence 1.
void TNFeW::GerarGrupoEnderEmit()
{
    const TenderEmit& e = NFe.Emit.EnderEmit;
    const Municipio m = AjustarMunicipioUF(e.cMun, e.xMun, e.UF, e.cPais);
    Gerador.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
    GerarLogradouro({ QLatin1Char('C'), 6, e.xLgr, e.nro, e.xCpl, e.xBairro, 2, QStringLiteral("Número do Logradouro"),
                        QStringLiteral("Código IBGE do município") },
        m);
    inteiro(QStringLiteral("C13"), QStringLiteral("CEP"), 8, 8, 1, e.CEP, QStringLiteral("Código do CEP"));
    // The issuer is in Brazil whatever the model holds.
    inteiro(QStringLiteral("C14"), QStringLiteral("cPais"), 4, 4, 0, 1058, QStringLiteral("Código do País"));
    texto(QStringLiteral("C15"), QStringLiteral("xPais"), 1, 60, 0, e.xPais, QStringLiteral("Nome do País"));
    texto(QStringLiteral("C16"), QStringLiteral("fone"), 6, 14, 0, Somente_Digitos(e.fone), QStringLiteral("Telefone"));
    Gerador.wGrupo(QStringLiteral("/enderEmit"));
}

void TNFeW::GerarGrupoAvulsa()
{
    const TAvulsa& a = NFe.Avulsa;
    // A blank CNPJ means the whole block is absent; the other avulsa fields are then ignored.
    if (aparar(a.CNPJ).isEmpty())
        return;
    Gerador.wGrupo(QStringLiteral("avulsa"), QStringLiteral("D01"));
    texto(QStringLiteral("D02"), QStringLiteral("CNPJ"), 14, 14, 1, a.CNPJ, QStringLiteral("CNPJ(MF)"));
    texto(QStringLiteral("D03"), QStringLiteral("xOrgao"), 1, 60, 1, a.xOrgao, QStringLiteral("Orgão emitente"));
    texto(QStringLiteral("D04"), QStringLiteral("matr"), 1, 60, 1, a.matr, QStringLiteral("Matrícula do agente"));
    texto(QStringLiteral("D05"), QStringLiteral("xAgente"), 1, 60, 1, a.xAgente, QStringLiteral("Nome do agente"));
    texto(QStringLiteral("D06"), QStringLiteral("fone"), 6, 14, 0, Somente_Digitos(a.fone), QStringLiteral("Telefone"));
    texto(QStringLiteral("D07"), QStringLiteral("UF"), 2, 2, 1, a.UF, QStringLiteral("Sigla da UF"));
    if (!ValidarUF(a.UF))
        alertaInvalido(QStringLiteral("D07"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"));
    texto(QStringLiteral("D08"), QStringLiteral("nDAR"), 1, 60, 0, a.nDAR,
        QStringLiteral("Número do Documento Arrecadação de Receita"));
    data(QStringLiteral("D09"), QStringLiteral("dEmi"), 0, a.dEmi, QStringLiteral("Data de emissão do DAR"));
    dec2(QStringLiteral("D10"), QStringLiteral("vDAR"), 15, 0, a.vDAR,
        QStringLiteral("Valor total constante no Documento de arrecadação de Receita"));
    texto(QStringLiteral("D11"), QStringLiteral("repEmi"), 1, 60, 1, a.repEmi,
        QStringLiteral("Repartição Fiscal emitente"));
    data(QStringLiteral("D12"), QStringLiteral("dPag"), 0, a.dPag,
        QStringLiteral("Data de pagamento do Documento de Arrecadação"));
    Gerador.wGrupo(QStringLiteral("/avulsa"));
}

// Writes the recipient group. Model 55 makes the name and address compulsory, while other models
// pass the name as optional and write the address only when it has a street. The address step
// comes before the registration because it returns the UF that the registration is checked
// against.
void TNFeW::GerarGrupoDest()
{
    // Not const, because layouts before 3.1 overwrite indIEDest further down.
    TDest& d = NFe.Dest;
    const bool nfe = modelo() == 55;
    const int obrigatorioNFe = nfe ? 1 : 0;
    Gerador.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
    // From version 3, either a foreign document or a known foreign country selects idEstrangeiro.
    // It is passed with occurrence 1 and minimum length 0, so a foreign recipient without a
    // document still gets the tag. A country of 0 does not count as foreign in this test.
    if (versaoAPartirDe(3) && (!d.idEstrangeiro.isEmpty() || (d.EnderDest.cPais != 0 && d.EnderDest.cPais != 1058)))
        texto(QStringLiteral("E03a"), QStringLiteral("idEstrangeiro"), 0, 20, 1, d.idEstrangeiro,
            QStringLiteral("Documento de Identificação do Estrangeiro"));
    else
        cnpjCpf(QStringLiteral("E02"), QStringLiteral("E03"), d.CNPJCPF, nfe);
    // In homologation the authorities require this name whatever the recipient's.
    const QString nome = NFe.Ide.tpAmb == TdfxTipoAmbiente::taHomologacao ? kHomologacaoDestinatario : d.xNome;
    texto(QStringLiteral("E04"), QStringLiteral("xNome"), 2, 60, obrigatorioNFe, nome,
        QStringLiteral("Razão Social ou nome do destinatário"));
    // Stays empty when the address is not written, and ValidarIE then receives an empty UF.
    QString ufEndereco;
    if (nfe || !d.EnderDest.xLgr.isEmpty())
        ufEndereco = GerarGrupoEnderDest();
    // Before 3.1 the indicator has no tag. Setting it to inContribuinte keeps a stored inIsento
    // from suppressing the IE below, and the new value remains in the model after writing.
    if (versaoAPartirDe(3.1))
        texto(QStringLiteral("E16a"), QStringLiteral("indIEDest"), 1, 1, 1, indIEDestToStr(d.indIEDest),
            QStringLiteral("Indicador da IE do Destinatário"));
    else
        d.indIEDest = TdfxIndIEDest::inContribuinte;
    const QString descricaoIE = QStringLiteral("Inscrição Estadual");
    // A blank IE on model 65 is omitted in every version. On model 55 an empty IE is omitted from
    // version 3 on, but version 2 still gets the tag with no content. An inIsento recipient gets
    // no IE tag even if the model has a number.
    if (d.indIEDest != TdfxIndIEDest::inIsento && (!d.IE.isEmpty() || !versaoAPartirDe(3))
        && !(modelo() == 65 && aparar(d.IE).isEmpty())) {
        texto(QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, inscricao(d.IE), descricaoIE);
        if (Opcoes.ValidarInscricoes && !d.IE.isEmpty() && aparar(d.IE) != kIsentoNFeWPartes && !ValidarIE(d.IE, ufEndereco))
            alertaInvalido(QStringLiteral("E17"), QStringLiteral("IE"), descricaoIE);
    }
    const QString descricaoSuframa = QStringLiteral("Inscrição na SUFRAMA");
    texto(QStringLiteral("E18"), QStringLiteral("ISUF"), 8, 9, 0, d.ISUF, descricaoSuframa);
    if (Opcoes.ValidarInscricoes && !d.ISUF.isEmpty() && !ValidarSUFRAMA(d.ISUF))
        alertaInvalido(QStringLiteral("E18"), QStringLiteral("ISUF"), descricaoSuframa);
    texto(QStringLiteral("E18a"), QStringLiteral("IM"), 1, 15, 0, d.IM, QStringLiteral("Inscrição Municipal"));
    texto(QStringLiteral("E19"), QStringLiteral("email"), 1, 60, 0, d.email, QStringLiteral("Endereço de E-mail"));
    Gerador.wGrupo(QStringLiteral("/dest"));
}

// Writes the recipient's address and hands back the UF to the caller.
QString TNFeW::GerarGrupoEnderDest()
{
    const TenderDest& e = NFe.Dest.EnderDest;
    const Municipio m = AjustarMunicipioUF(e.cMun, e.xMun, e.UF, e.cPais);
    Gerador.wGrupo(QStringLiteral("enderDest"), QStringLiteral("E05"));
    GerarLogradouro({ QLatin1Char('E'), 6, e.xLgr, e.nro, e.xCpl, e.xBairro, 1, QStringLiteral("Número do Logradouro"),
                        QStringLiteral("Código IBGE do município") },
        m);
    inteiro(QStringLiteral("E13"), QStringLiteral("CEP"), 8, 8, 0, e.CEP, QStringLiteral("Código do CEP"));
    inteiro(QStringLiteral("E14"), QStringLiteral("cPais"), 2, 4, 0, e.cPais, QStringLiteral("Código do País"));
    // The country is checked only when filled; 0 raises no alert. ValidarCodigoPais reports an
    // unknown code as -1.
    if (e.cPais > 0 && ValidarCodigoPais(e.cPais) == -1)
        alertaInvalido(QStringLiteral("E14"), QStringLiteral("cPais"), QStringLiteral("Código do País"));
    texto(QStringLiteral("E15"), QStringLiteral("xPais"), 2, 60, 0, e.xPais, QStringLiteral("Nome do País"));
    texto(QStringLiteral("E16"), QStringLiteral("fone"), 6, 14, 0, Somente_Digitos(e.fone), QStringLiteral("Telefone"));
    Gerador.wGrupo(QStringLiteral("/enderDest"));
    // This is the adjusted UF, so a foreign recipient yields "EX" and not what the model stores.
    return m.uf;
}

void TNFeW::GerarGrupoRetirada()
{
    // The street decides whether the place exists: without it nothing is written, whatever the
    // other fields hold.
    if (!aparar(NFe.Retirada.xLgr).isEmpty())
        GerarGrupoLocal(NFe.Retirada, QLatin1Char('F'), true);
}

void TNFeW::GerarGrupoEntrega()
{
    if (!aparar(NFe.Entrega.xLgr).isEmpty())
        GerarGrupoLocal(NFe.Entrega, QLatin1Char('G'), false);
}

// Serves pickup and delivery with one field sequence. The letter, F or G, selects both the group
// name and the prefix of every id, so the opening and closing names must test it the same way.
void TNFeW::GerarGrupoLocal(const TLocal& l, QChar letra, bool ajustar)
{
    // Pickup is adjusted by the issuer's country, not the place's own; delivery is written as given.
    const Municipio m = ajustar ? AjustarMunicipioUF(l.cMun, l.xMun, l.UF, NFe.Emit.EnderEmit.cPais)
                                : Municipio { l.cMun, l.xMun, l.UF };
    const auto id = [letra](const char* n) { return letra + QLatin1String(n); };
    Gerador.wGrupo(letra == QLatin1Char('F') ? QStringLiteral("retirada") : QStringLiteral("entrega"), id("01"));
    cnpjCpf(id("02"), id("02a"), l.CNPJCPF, true, false);
    texto(id("02b"), QStringLiteral("xNome"), 2, 60, 0, l.xNome, QStringLiteral("Razão Social ou Nome"));
    GerarLogradouro({ letra, 3, l.xLgr, l.nro, l.xCpl, l.xBairro, 1, QStringLiteral("Número"),
                        QStringLiteral("Código do município") },
        m);
    inteiro(id("10"), QStringLiteral("CEP"), 8, 8, 0, l.CEP, QStringLiteral("Código do CEP"));
    inteiro(id("11"), QStringLiteral("cPais"), 2, 4, 0, l.cPais, QStringLiteral("Código do País"));
    if (l.cPais > 0 && ValidarCodigoPais(l.cPais) == -1)
        alertaInvalido(id("11"), QStringLiteral("cPais"), QStringLiteral("Código do País"));
    texto(id("12"), QStringLiteral("xPais"), 2, 60, 0, l.xPais, QStringLiteral("Nome do País"));
    texto(id("13"), QStringLiteral("fone"), 6, 14, 0, Somente_Digitos(l.fone), QStringLiteral("Telefone"));
    texto(id("14"), QStringLiteral("email"), 1, 60, 0, l.email, QStringLiteral("Endereço de E-mail"));
    // The exemption word is passed with minimum 0 and occurrence 1. A number is optional with at
    // least two digits, so a blank IE simply yields an optional empty value.
    if (aparar(l.IE) == kIsentoNFeWPartes)
        texto(id("15"), QStringLiteral("IE"), 0, 14, 1, kIsentoNFeWPartes, QStringLiteral("Inscrição Estadual"));
    else
        texto(id("15"), QStringLiteral("IE"), 2, 14, 0, Somente_Digitos(l.IE), QStringLiteral("Inscrição Estadual"));
    Gerador.wGrupo(letra == QLatin1Char('F') ? QStringLiteral("/retirada") : QStringLiteral("/entrega"));
}

void TNFeW::GerarGrupoAutXML()
{
    for (const TautXMLCollectionItem& a : NFe.autXML) {
        Gerador.wGrupo(QStringLiteral("autXML"), QStringLiteral("G50"));
        cnpjCpf(QStringLiteral("G51"), QStringLiteral("G52"), a.CNPJCPF);
        Gerador.wGrupo(QStringLiteral("/autXML"));
    }
    // The count is compared after the loop, so entries beyond the tenth are still written.
    alertaOcorrencias(NFe.autXML.Count(), 10, QStringLiteral("G50"), QStringLiteral("autXML"), {});
}

} // namespace pellurix::dfe::nfe
