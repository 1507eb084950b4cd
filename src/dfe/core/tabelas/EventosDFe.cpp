/*
 * Turns event types into codes and short names by indexing a fixed table, and turns codes into
 * event types through converters that each document family registers at run time. The reverse
 * direction cannot scan the table, because the same code may stand in several rows. Registration
 * has to come before the first look-up for that document type. The list of converters is shared by
 * the whole process and is read and changed under one mutex.
 */
#include "dfe/core/tabelas/EventosDFe.h"

#include <iterator>
#include <mutex>
#include <vector>

namespace pellurix::dfe {

namespace {
struct Evento {
    const char16_t* codigo;
    const char16_t* nome;
};
// The row number is the numeric value of TdfxTpEvento, so a new row goes in at the same position
// as its enumerator. Code "110112" is in rows 7 (teEncerramento) and 53
// (teCancelamentoPorSubstituicao).
constexpr Evento kEventos[] = { { u"-99999", u"NaoMapeado" }, { u"110110", u"CCe" }, { u"110111", u"Cancelamento" },
    { u"210200", u"ManifDestConfirmacao" }, { u"210210", u"ManifDestCiencia" },
    { u"210220", u"ManifDestDesconhecimento" }, { u"210240", u"ManifDestOperNaoRealizada" },
    { u"110112", u"Encerramento" }, { u"110113", u"EPEC" }, { u"110114", u"InclusaoCondutor" },
    { u"110160", u"MultiModal" }, { u"310620", u"RegistroPassagem" }, { u"510620", u"RegistroPassagemBRId" },
    { u"110140", u"EPECNFe" }, { u"610600", u"RegistroCTe" }, { u"610501", u"RegistroPassagemNFeCancelado" },
    { u"610550", u"RegistroPassagemNFeRFID" }, { u"610601", u"CTeCancelado" }, { u"610611", u"MDFeCancelado" },
    { u"990900", u"VistoriaSuframa" }, { u"111500", u"PedProrrog1" }, { u"111501", u"PedProrrog2" },
    { u"111502", u"CanPedProrrog1" }, { u"111503", u"CanPedProrrog2" }, { u"411500", u"EventoFiscoPP1" },
    { u"411501", u"EventoFiscoPP2" }, { u"411502", u"EventoFiscoCPP1" }, { u"411503", u"EventoFiscoCPP2" },
    { u"610500", u"RegistroPassagemNFe" }, { u"990910", u"ConfInternalizacao" }, { u"000000", u"CTeAutorizado" },
    { u"610610", u"MDFeAutorizado" }, { u"610110", u"PrestDesacordo" }, { u"110170", u"GTV" },
    { u"310610", u"MDFeAutorizado2" }, { u"110115", u"NaoEmbarque" }, { u"310611", u"MDFeCancelado2" },
    { u"610614", u"MDFeAutorizadoComCTe" }, { u"610510", u"RegPasNfeProMDFe" }, { u"610514", u"RegPasNfeProMDFeCte" },
    { u"610554", u"RegPasAutMDFeComCte" }, { u"610615", u"CancelamentoMDFeAutComCTe" },
    { u"790700", u"AverbacaoExportacao" }, { u"240130", u"AutCteComplementar" }, { u"240131", u"CancCteComplementar" },
    { u"240140", u"CTeSubstituicao" }, { u"240150", u"CTeAnulacao" }, { u"240160", u"LiberacaoEPEC" },
    { u"240170", u"LiberacaoPrazoCanc" }, { u"440130", u"AutorizadoRedespacho" },
    { u"440140", u"AutorizadoRedespIntermed" }, { u"440150", u"AutorizadoSubcontratacao" },
    { u"440160", u"AutorizadoServMultimodal" }, { u"110112", u"CancelamentoPorSubstituicao" },
    { u"110116", u"AlteracaoPoltrona" }, { u"110180", u"" }, { u"110181", u"" }, { u"110115", u"" }, { u"240140", u"" },
    { u"240150", u"" }, { u"240170", u"" }, { u"110116", u"" }, { u"110117", u"ExcessoBagagem" },
    { u"310112", u"EncerramentoFisco" }, { u"110130", u"ComprEntregaNFe" }, { u"110131", u"CancComprEntregaNFe" },
    { u"110150", u"AtorInteressadoNFe" }, { u"610130", u"ComprEntregaCTe" }, { u"610131", u"CancComprEntregaCTe" },
    { u"110117", u"" }, { u"110118", u"" }, { u"610111", u"CancPrestDesacordo" }, { u"110190", u"InsucessoEntregaCTe" },
    { u"110191", u"CancInsucessoEntregaCTe" } };
static_assert(std::size(kEventos) == 74);
// With the size check above, this catches a row or enumerator added on one side only. Two swapped
// rows would still compile, so their order has to be checked by eye.
static_assert(static_cast<std::size_t>(TdfxTpEvento::teCancInsucessoEntregaCTe) == 73);

const Evento& evento(TdfxTpEvento v)
{
    const auto i = static_cast<std::size_t>(v);
    // A value outside the table, such as one cast from a stray number, falls back to row 0 and
    // reads as "-99999" and "NaoMapeado" instead of indexing past the end.
    return kEventos[i < std::size(kEventos) ? i : 0];
}

struct Registro {
    TStrToTpEventoDFeFunc conversor;
    QString tipoDocumento;
};

// Filled while the modules start; a lock keeps a late registration from racing a reader.
std::vector<Registro>& registros()
{
    // Built on the first call, so registrations made from static initialisers of other source
    // files find the list already constructed; travaRegistros does the same for the mutex.
    static std::vector<Registro> lista;
    return lista;
}
std::mutex& travaRegistros()
{
    static std::mutex trava;
    return trava;
}
} // namespace

QString TpEventoToStr(TdfxTpEvento v)
{
    return QString::fromUtf16(evento(v).codigo);
}

QString TpEventoToNome(TdfxTpEvento v)
{
    return QString::fromUtf16(evento(v).nome);
}

void RegistrarStrToTpEventoDFe(TStrToTpEventoDFeFunc conversor, const QString& tipoDocumento)
{
    // Stored in upper case, and StrToTpEventoDFe folds its argument the same way, so "NFe" and
    // "nfe" mean one type.
    const QString nome = tipoDocumento.toUpper();
    const std::lock_guard trava(travaRegistros());
    for (const Registro& r : registros())
        if (r.tipoDocumento == nome)
            return;
    registros().push_back({ conversor, nome });
}

TdfxTpEvento StrToTpEventoDFe(bool& ok, const QString& codigo, const QString& tipoDocumento)
{
    const QString nome = tipoDocumento.toUpper();
    // Held while the converter runs. std::mutex is not recursive, so a converter must not call
    // StrToTpEventoDFe or RegistrarStrToTpEventoDFe itself.
    const std::lock_guard trava(travaRegistros());
    TdfxTpEvento resultado = TdfxTpEvento::teNaoMapeado;
    // Registration keeps the names unique, so at most one converter runs although the loop does
    // not stop at a match.
    for (const Registro& r : registros())
        if (r.tipoDocumento == nome)
            resultado = r.conversor(ok, codigo);
    return resultado;
}

} // namespace pellurix::dfe
