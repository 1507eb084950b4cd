/*
 * Opens the registers' look-up forms and turns the fields chosen there into typed results.
 * consultaNFSe names the form and the fields wanted, and hands back the field map only when the
 * answer is ResultadoOK. codigoNome builds on it for the registers that need just a code and a
 * name. Each field name serves twice, in the request and as the key for reading the map, so both
 * uses must keep the same text.
 */
#include "nfse/tela/ConsultasTelaNFSe.h"

#include "shared/consultas/Consultas.h"
#include "shared/numeros/Numeros.h"

namespace pellurix::nfse {

namespace {

std::optional<QVariantMap> consultaNFSe(const char* formulario, const QStringList& campos)
{
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QString::fromLatin1(formulario), {}, campos });
    if (r.resultado != ResultadoOK)
        return std::nullopt;
    return r.campos;
}

// A code that is zero, negative or not a number counts as no choice, just like a cancelled
// look-up, because toInt gives 0 for text it cannot read.
std::optional<EscolhaCodigoNome> codigoNome(const char* formulario, const QString& codigo, const QString& nome)
{
    const std::optional<QVariantMap> c = consultaNFSe(formulario, { codigo, nome });
    if (!c || c->value(codigo).toInt() <= 0)
        return std::nullopt;
    return EscolhaCodigoNome { c->value(codigo).toInt(), c->value(nome).toString().trimmed() };
}

} // namespace

std::optional<ServicoRegistrado> Consulta_Servico_NFSe()
{
    const QString codigo = QStringLiteral("TabServicosConsCODIGO");
    const QString cnae = QStringLiteral("TabServicosConsCNAE");
    const QString descricao = QStringLiteral("TabServicosConsDESCRICAO");
    const QString item = QStringLiteral("TabServicosConsITEM_SERV");
    const QString nbs = QStringLiteral("TabServicosConsNBS");
    const QString trib = QStringLiteral("TabServicosConsCOD_TRIB_MUN");
    const QString aliquota = QStringLiteral("TabServicosConsALIQ_ISSQN");
    const std::optional<QVariantMap> c
        = consultaNFSe("TF_Cons_Servicos", { codigo, cnae, descricao, item, nbs, trib, aliquota });
    if (!c)
        return std::nullopt;
    ServicoRegistrado s;
    s.codigo = c->value(codigo).toInt();
    s.cnae = c->value(cnae).toString().trimmed();
    s.descricao = c->value(descricao).toString().trimmed();
    s.itemLC = c->value(item).toString().trimmed();
    s.nbs = c->value(nbs).toString().trimmed();
    s.codigoTributacaoMunicipal = c->value(trib).toString().trimmed();
    // The dot becomes a comma before the conversion, so a field holding 2.5 is handed over as
    // "2,5".
    s.aliquotaISS = Valor_Texto_Para_Float(c->value(aliquota).toString().replace(QLatin1Char('.'), QLatin1Char(',')));
    return s;
}

std::optional<EscolhaCodigoNome> Consulta_Profissional_NFSe()
{
    return codigoNome("TF_Cons_Tecnico", QStringLiteral("TabTecnicoCODIGO"), QStringLiteral("TabTecnicoNOME"));
}

std::optional<EscolhaCodigoNome> Consulta_Cliente_NFSe()
{
    return codigoNome(
        "TF_Cons_Clientes", QStringLiteral("TabClientesConsCODIGO_CLIENTE"), QStringLiteral("TabClientesConsNOME"));
}

std::optional<EscolhaCodigoNome> Consulta_Plano_NFSe()
{
    return codigoNome("TF_Cons_PlanosDePagamentos", QStringLiteral("TabPlanos_PgConsCODIGO_PLANO"),
        QStringLiteral("TabPlanos_PgConsNOME"));
}

std::optional<MunicipioEscolhidoNFSe> Consulta_Municipio_NFSe()
{
    const QString codigo = QStringLiteral("CdsCidadesCODIGO_MUNICIPIO_NFE");
    const QString nome = QStringLiteral("CdsCidadesNOME_MUNICIPIO");
    const QString uf = QStringLiteral("CdsCidadesNOME_UF");
    const std::optional<QVariantMap> c = consultaNFSe("TF_Cons_Cidades", { codigo, nome, uf });
    if (!c)
        return std::nullopt;
    // The municipality code stays text and is not tested here: a confirmed look-up gives a result
    // even when a field is blank.
    return MunicipioEscolhidoNFSe { c->value(codigo).toString().trimmed(), c->value(nome).toString().trimmed(),
        c->value(uf).toString().trimmed() };
}

} // namespace pellurix::nfse
