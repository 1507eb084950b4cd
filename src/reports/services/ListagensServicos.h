#pragma once

#include "reports/frame/LinhasRelatorio.h"

#include <QString>
#include <optional>

// The twin registry listings of the services and of the service-order progress stages: one code range, two
// title lines, the maker's footer line.
namespace pellurix::relatorios {

struct DefinicaoListagemServico {
    QString tela; // the name the menu opens
    QString legenda, tipoVisual;
    QString prefixoLayout, nomeExportacao;
    QString tabela, colunaNome;
    QString consulta, campoCodigo, campoNome; // look-up form and the fields of its chosen row
    QString prefixoEdits; // "ServOS" / "AndaOS": C_<prefix>, C_Nome<prefix>, C_<prefix>Final...
    QString rotuloInicial, rotuloFinal; // "Serviço inicial"
    QString tituloInicial, tituloFinal; // "Serviço inicial : ", "Serviço final    : "
    QString tituloFinalImpressao; // the print's own, when it differs
    QString assunto; // "Serviço" / "Andamento", in the checks' messages
    QString tituloErroCodigo, nadaEncontrado, tituloNadaEncontrado;
    bool vazioAbreConsulta = false; // leaving an empty code opens the look-up too
};

const DefinicaoListagemServico& Listagem_Servicos();
const DefinicaoListagemServico& Listagem_Andamentos_OS();

// The rows of the range, codes bound as whole numbers; nothing after the box naming a code that is none.
std::optional<ConsultaRelatorio> Consulta_Listagem_Servico(
    const DefinicaoListagemServico& definicao, const QString& codigoInicial, const QString& codigoFinal);

} // namespace pellurix::relatorios
