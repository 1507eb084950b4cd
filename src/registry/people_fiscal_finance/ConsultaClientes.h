#pragma once

#include "shared/consultas/BuscaConsulta.h"
#include "shared/core/Decimal.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The client look-up's searches, without its window. The search column is 0 Nome, 1 Nome fantasia,
// 2 CNPJ - CPF, 3 Pesquisa1, 4 Fone1, 5 Fone2. Every typed text travels bound; a "%" typed in it is a
// wildcard of the user's own ("ANA%MARIA").
namespace pellurix {

extern const QString kSqlBaseClientes;
extern const QString kOrdemInicialClientes; // " order by  C.NOME "

// The search of each change of the text: fewer than 3 characters empties the list; otherwise the clients
// whose chosen column contains the text, deactivated ones included.
PassoBusca Busca_Incremental_Clientes(const QString& texto, int coluna);
// The explicit filter (Filtrar, F7, Ctrl+Space, Enter on an empty list): names or documents beginning
// with the text (anywhere with `parcial`), deactivated clients only with `desativados`, in `ordem`.
PassoBusca Filtro_Clientes(const QString& texto, int coluna, bool parcial, bool desativados, const QString& ordem);
// The order clause after choosing a search column (the current one for the columns without their own).
QString Ordem_Coluna_Clientes(int coluna, const QString& ordemAtual);

// The client's open installments due before today.
Decimal TotDuplic_EmAtraso(const QString& codigoCliente);
// The same for many clients in one statement (the rows of a packet): every code gets its amount, 0 included.
QHash<QString, Decimal> Atrasos_Clientes(const QStringList& codigos);
QString Texto_Divida_Cliente(const QString& codigo, const Decimal& atraso);
QString Texto_Cliente_Bloqueado(const QString& codigo, bool desativado);

} // namespace pellurix
