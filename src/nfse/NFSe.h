#pragma once

#include "nfse/RegistroNFSe.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pellurix {
struct TDescTransacao;
}
namespace pellurix::dfe {
class TDfxMail;
}
namespace pellurix::dfe::nfse {
class TDfxNFSeX;
class TNFSeWebserviceResponse;
} // namespace pellurix::dfe::nfse
namespace pellurix::dfe::printing {
class TDfxNFSeXDANFSeClass;
}

// The NFS-e driver: between the NFS-e screen and the NFS-e component. It prepares a component for a
// branch, numbers RPS documents, saves the service document, fills the RPS from it and turns the
// municipality's answers into stored state. Window-free: the screen hands it a RegistroNFSe.
namespace pellurix::nfse {

using dfe::nfse::TDfxNFSeX;

// The branch's NFSE_AMBIENTE: "0" production, "1" homologation; any other text raises Erro naming the branch.
enum class AmbienteNFSe { Producao, Homologacao };
AmbienteNFSe Ambiente_NFSe(const QString& filial);
// "P" or "H", as the record stores it.
QString Letra_Ambiente(AmbienteNFSe ambiente);

// The DANFS-e layout is drawn by the printing windows, which register it at start; without it the
// component is prepared without a DANFS-e.
using FabricaDANFSe = std::function<std::unique_ptr<dfe::printing::TDfxNFSeXDANFSeClass>()>;
void definirFabricaDANFSe(FabricaDANFSe fabrica);

// The services table a test points the program at (the municipality double); empty: the installation's.
void definirArquivoServicosNFSe(const QString& arquivo);

// The municipality answered something of its own (a message with its code). Errors of the component alone ("X..."),
// or none, mean it said nothing: no answer, an empty or unreadable one, a failure after the request left. The
// outcome is then unknown and the RPS is consulted before anything else.
bool Prefeitura_Respondeu(const dfe::nfse::TNFSeWebserviceResponse& resposta);

// What became of the RPS a pending document holds, the municipality asked.
enum class DestinoRps {
    NaoEnviado, // the document holds no RPS (never sent), or is gone
    Autorizada, // the municipality issued its NFS-e: stored on the document
    Cancelada,
    NaoEmitida, // the municipality answered that it holds no note of that RPS
    Desconhecido, // no answer, an unreadable one, or a note of another document: nothing can be decided
};

// What the open screen shows around an answer: the RPS number it sent (read) and the next-RPS label
// (written after an authorisation; the RPS field is cleared after a failed emission).
struct TelaRetornoNFSe {
    QString numeroRps;
    QString proximoRps;
};

class NFSe {
public:
    static void Configura_Bibliotecas_SSL(TDfxNFSeX& componente);
    // Prepares the component for the branch (found by the CNPJ when empty). Only branches of "DF" may
    // issue: any other state is told and ends in AbortoSilencioso. `timeOutSegundos` is the screen's
    // field (none: 30 s). The DANFS-e linked to the component is the caller's, to be kept while the
    // component prints.
    [[nodiscard]] static std::unique_ptr<dfe::printing::TDfxNFSeXDANFSeClass> Configura_Componente(
        TDfxNFSeX& componente, dfe::TDfxMail* mail, const QString& cnpj, bool salvar, QString filial,
        std::optional<int> timeOutSegundos = std::nullopt);
    // Serial number of the first unexpired certificate of the firm (same 8-digit CNPJ base); empty when
    // none qualifies or anything fails.
    static QString Retorna_Certificado_CNPJ(const QString& cnpj);
    // Peek (`tomar` false): the next number, the generator unchanged. Take: the generator advanced by one
    // and its new value. The generator is created on first use.
    static int getNrRPS(const QString& filial, bool tomar);
    // The generator of the branch's RPS numbers in its environment and series.
    static QString Nome_Generator_RPS(const QString& filial);

    // Every check of the screen's document, one line each in `mensagens`; true when it may be saved.
    static bool Valida_NFSe(const RegistroNFSe& registro, QString& mensagens);
    static void Adiciona_Linha(QString& texto, const QString& linha);

    // Saves the document in one unit of work: `chave` 0 for a new one (its new key is returned in it).
    // False after the error box; `erro` then holds the message for the screen's log.
    static bool Grava_NFSe(const RegistroNFSe& registro, int& chave, QString* erro = nullptr);

    // Fills the component's single RPS from the stored document. `tela` is the open screen (none when
    // closed): its typed RPS number is used and the chosen number written back into it.
    static void AlimentarNFSe(TDfxNFSeX* componente, int chave, RegistroNFSe* tela = nullptr);
    static Decimal Valor_Cota_Parceiro(const QString& funcionario, const Decimal& base);
    static QString Texto_Cota_Parceiro(const QString& funcionario, bool comValor, const Decimal& base);

    // The answer codes that ask for another RPS number.
    static bool Erro_Numero_RPS(const QString& codigo);
    // Stores the component's answer to "EMISSAO", "CANCELAMENTO" or "CONSULTA_RPS"; false (after the
    // box) when the database could not be updated. `codigo` receives, for an emission, "TIMEOUT" or the
    // first RPS-number code.
    static bool Trata_Retorno(
        TDfxNFSeX& componente, int chave, const QString& operacao, QString& codigo, TelaRetornoNFSe* tela = nullptr);
    // A document saved and not yet sent: pending ("P"), without the authority's status. With Trata_Retorno the only
    // writer of the record's fiscal status (STATUS_T1C44, CSTAT_T1C43), in the caller's unit of work.
    // `recusa`: the code with which the municipality refused the RPS the document keeps (corrected, it is sent again
    // with it), empty for a document whose RPS never left or whose fate is not known.
    static void Grava_Situacao_Pendente(int chave, TDescTransacao& transacao, const QString& recusa = {});
    // A pending document that sent an RPS may be a note at the municipality: asked by that RPS, its answer stored
    // (Trata_Retorno), before anything deletes it, renumbers it or gives its service another RPS.
    static DestinoRps Consulta_RPS_Enviado(int chave);
    static void Cancela_NFSe(TDfxNFSeX* componente, int codigoMotivo, qint64 numeroNFSe);
    // The branch's SMTP account ("1": the keys without suffix) on a new mail component.
    static void Configura_Email(std::unique_ptr<dfe::TDfxMail>& mail, const QString& conta, const QString& filial);
};

} // namespace pellurix::nfse
