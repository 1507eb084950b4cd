#pragma once

#include <QString>
#include <optional>

// The complete purge deletes what its copies hold and nothing else: from the moment its copies begin to its deletion
// no other workstation may write, or what it saved would be in neither the database nor the copies.
namespace pellurix {

struct TDescTransacao;

// Before the copies: the database's next transaction number, which every later transaction's rows carry or exceed.
// Nothing, after the box that says so, when another workstation (any other attachment) is connected.
std::optional<qint64> Marca_Limpeza_Sozinha();

// At the start of the deletion's unit (a snapshot), before it writes: why it must not go on (another workstation
// connected, or a row stored by a transaction from the mark on); nothing when it is still alone. The caller tells it
// once the unit is rolled back.
std::optional<QString> Recusa_Limpeza_Acompanhada(qint64 marca, TDescTransacao& transacao);

// The title of the complete purge's boxes.
inline const QString kTituloLimpezaCompleta = QStringLiteral("LIMPEZA COMPLETA DE BANCO DE DADOS");

} // namespace pellurix
