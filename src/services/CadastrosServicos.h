#pragma once

#include "shared/cadastro/Cadastro.h"

#include <QStringList>

// The registers of the workshop: service groups, services and the progress states of service orders,
// as declarations of the shared register protocol, and the fiscal classification of a service (CNAE,
// service item of the LC 116 list, municipal tax code).
namespace pellurix {

DefinicaoCadastro Cadastro_GrupoDeServicos();
DefinicaoCadastro Cadastro_AndamentoOS();
// The services register; its hidden tax-code list offers `tributos` (the codes of TRIBUTOS).
DefinicaoCadastro Cadastro_Servicos(const QStringList& tributos = {});

// Services 1 ("SERVIÇO") and 2 (the generic product) belong to the system.
bool Servico_Padrao(const QString& codigo);
// The default-service refusal of Alterar and Excluir.
QString Mensagem_Servico_Padrao(const QString& codigo);
// The duplicate-code message of a new service whose code another service holds (`nome`).
QString Mensagem_Codigo_Duplicado(const QString& nome);
// The code a new service is proposed: the highest stored plus one (1 on an empty table).
qint64 Proximo_Codigo_Servico();
// The codes of TRIBUTOS, every branch, as the hidden list of the services screen shows them.
QStringList Codigos_Tributos();
// The progress state 1 altered: the question asked before it.
QString Pergunta_Alterar_Andamento_Padrao();

// The service items the CNAE allows, as the item list shows them, and their municipal tax codes (one
// per item, in the same order). `encontrado` false: the CNAE is blank or unknown, and every item of the
// LC 116 list applies.
struct ItensServicoCnae {
    bool encontrado = false;
    QStringList itens;
    QStringList codigosTributacao;
};
ItensServicoCnae Itens_Servico_CNAE(const QString& cnae);

// The code of an entry of the CNAE (9 characters), service-item (5) or NBS (12) list: its start, trimmed.
QString Codigo_Entrada_Lista(const QString& entrada, int largura);
// The first entry of a list that holds the code followed by a blank; -1 when none does.
int Posicao_Codigo_Na_Lista(const QStringList& lista, const QString& codigo);
// The municipal tax code of a CNAE's service item; the branch's NFSE_COD_TRIB_MUN when it has none.
QString Codigo_Tributacao_Servico(const QString& cnae, const QString& item);

} // namespace pellurix
