#pragma once

#include <QString>
#include <QStringList>

// Look-ups of the registry tables that belong with the fiscal code tables: the city of a postal code, the
// state of a municipality and the service items of an economic activity (CNAE).
namespace pellurix {

// Three lines, IBGE city code, city and UF, of the postal-code range holding the CEP (dots and dashes
// ignored); an empty list when none holds it or the CEP is no number.
QStringList Busca_Cidade_Pelo_CEP(const QString& cep);
// The city of an IBGE municipality code as { code, name, state's abbreviation }; empty when none has it.
QStringList Busca_Cidade_Pelo_Codigo(const QString& codigoIbge);
bool Municipio_Pertence_UF(const QString& codigoIbge, const QString& uf);
// The service descriptions (one per line) and municipal tax codes ("|" between them) of a CNAE; false when
// the CNAE has none or the look-up fails.
bool Lista_Itens_Servico_CNAE(const QString& cnae, QString& descricoes, QString& codigos);
void Codigo_Tributacao_Municipal(const QString& cnae, const QString& itemServico, QString& codigo);

} // namespace pellurix
