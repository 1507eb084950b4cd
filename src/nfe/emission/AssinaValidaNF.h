#pragma once

#include <QString>

// Signing and schema validation of the NF-e in hand (TNF130_Env_Assina_XML_NF, TNF140_Env_Valida_Lote_ParaEnvio),
// and the two explainers that tell a typing error in the NF from an authority out of reach.
namespace pellurix::nfe {

class HospedeEmissaoNFe;

QString Assina_XML(HospedeEmissaoNFe& hospede);
QString Valida_Lote_ParaEnvio(HospedeEmissaoNFe& hospede);

// "ERRO_AV" for an access violation (nothing shown); empty after explaining the message to the user. The
// branch of the NF gives the state whose authorisation address the server-down box names.
QString Trata_Erro_Validacao(HospedeEmissaoNFe& hospede, const QString& mensagem);
QString Trata_Erro_Envio(HospedeEmissaoNFe& hospede, const QString& mensagem);

// The services table lacks the address of the authority the note goes to (its state's, or in contingency the
// virtual one): told as that, never as a typing error in the NF; `naoEnviada` when nothing went out.
void Explica_Servico_Nao_Encontrado(const QString& mensagem, bool naoEnviada);

// The field and the value a schema message names (empty when it names none).
struct CampoErroEsquema {
    QString campo;
    QString valor;
};
CampoErroEsquema Campo_Erro_Esquema(const QString& mensagem);

// The NF-e authorisation address of a state (DF has its own), and the national availability page.
QString Endereco_Autorizacao_UF(const QString& uf);
QString Endereco_Disponibilidade_NFe();

} // namespace pellurix::nfe
